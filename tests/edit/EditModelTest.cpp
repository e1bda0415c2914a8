/*
 * Drives the edit model without a window: a test puts text in, places the caret or selection with
 * select(), runs an edit or a move, then compares the text and positions that result. Positions
 * are offsets into the stored text, where a line break is CR LF and so takes two. Where a test
 * walks a table of keys, edits or line counts, each row gets a new model, so no undo step or caret
 * carries over. The large-edit tests take the other route to a change, which is prepared first and
 * touches the document only at commit().
 */
#include "platform/edit/EditModel.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace velmora::platform::edit;

namespace {

// Layout units in one pixel. No test here sets a font, so a character advances one pixel and a
// width of 10 * px holds ten of them.
constexpr Units px = unitsPerPixel;

struct LineCountCase {
    const char* what;
    std::string text;
    // 0 turns wrapping off, so the count is that of the text lines. At 10, "hello world" breaks
    // after its blank into "hello " and "world", which makes two.
    int widthPx;
    std::size_t lines;
};

// The final empty line is not counted, so an empty control has no line;
// wrapped lines count one each.
TEST(EditModel, CountsLinesAsTheControlDoes)
{
    const LineCountCase cases[] = {
        {"empty", "", 0, 0},
        {"one", "a", 0, 1},
        {"final break", "a\r\n", 0, 1},
        {"one empty line", "\r\n", 0, 1},
        {"two breaks", "\r\n\r\n", 0, 2},
        {"lone LF and CR count as breaks", "a\nb\rc", 0, 3},
        {"wrapped", "hello world", 10, 2},
        {"wrapped, final break", "hello world\r\n", 10, 2},
    };
    for (const LineCountCase& c : cases) {
        EditModel model;
        model.display().setWrapWidth(c.widthPx * px);
        model.setText(c.text);
        EXPECT_EQ(model.lineCount(), c.lines) << c.what;
    }
}

TEST(EditModel, KeepsLineBreaksAsCrLfAndCountsThemTwoInASelection)
{
    EditModel model;
    model.setText("ab\ncd\r");
    EXPECT_EQ(model.text(), "ab\r\ncd\r\n");
    // In "ab\r\ncd\r\n" the range 1 to 5 covers b, CR, LF and c, hence a length of 4 though only
    // three characters were in the text as given.
    model.select(1, 5);
    EXPECT_EQ(model.selectionLength(), 4u);
    EXPECT_EQ(model.selectedText(), "b\r\nc");
    // A position between CR and LF is taken back to the CR.
    model.select(3, 3);
    EXPECT_EQ(model.caret(), 2u);
}

// One undo step: consecutive typing is one, a second undo reverses the
// first, replacing the whole text empties it.
TEST(EditModel, UndoIsOneStepThatASecondUndoReverses)
{
    EditModel model;
    model.setText("abc");
    model.move(Move::DocumentEnd, Extend::No);
    for (const char* key : {"d", "e", "f"})
        model.type(key);
    ASSERT_EQ(model.text(), "abcdef");
    model.undo();
    EXPECT_EQ(model.text(), "abc") << "the typing was not one step";
    model.undo();
    EXPECT_EQ(model.text(), "abcdef") << "a second undo does not redo";
    // The step flips on each undo: the first takes "def" away, the second brings it back, and this
    // third takes it away again. There is no older step for it to go on to.
    model.undo();
    EXPECT_EQ(model.text(), "abc");

    model.setText("new");
    // setText() leaves no step behind, so the undo that follows must find nothing to do and keep
    // "new" instead of bringing back the typed text.
    EXPECT_FALSE(model.canUndo());
    model.undo();
    EXPECT_EQ(model.text(), "new");
}

// One row runs edit on a model holding "abcd", expects after, then calls undo() once and expects
// undone. How far that single undo reaches shows which calls were joined: in the
// backspace-after-typing row x, y and the backspace all go at once, back to "abcd", while in the
// paste row only the paste goes and the typed x stays.
struct UndoCase {
    const char* what;
    std::function<void(EditModel&)> edit;
    std::string after;
    std::string undone;
};

TEST(EditModel, EachKindOfEditUndoesAsOneStep)
{
    const UndoCase cases[] = {
        {"typing over a selection", [](EditModel& m) { m.select(1, 3); m.type("X"); m.type("Y"); }, "aXYd", "abcd"},
        {"backspace after typing takes the typing back",
         [](EditModel& m) { m.move(Move::DocumentEnd, Extend::No); m.type("x"); m.type("y"); m.deleteBackward(); },
         "abcdx", "abcd"},
        {"backspaces join", [](EditModel& m) { m.select(3, 3); m.deleteBackward(); m.deleteBackward(); }, "ad", "abcd"},
        {"deletes join", [](EditModel& m) { m.select(1, 1); m.deleteForward(); m.deleteForward(); }, "ad", "abcd"},
        {"a move ends the typing step",
         [](EditModel& m) { m.select(4, 4); m.type("x"); m.move(Move::Left, Extend::No); m.move(Move::Right, Extend::No); m.type("y"); },
         "abcdxy", "abcdx"},
        {"paste is a step of its own", [](EditModel& m) { m.select(4, 4); m.type("x"); m.replaceSelection("\nP"); },
         "abcdx\r\nP", "abcdx"},
        {"a line break goes as one character",
         [](EditModel& m) { m.select(4, 4); m.type("\r\n"); m.deleteBackward(); m.deleteBackward(); }, "abc", "abcd"},
    };
    for (const UndoCase& c : cases) {
        EditModel model;
        model.setText("abcd");
        c.edit(model);
        EXPECT_EQ(model.text(), c.after) << c.what;
        model.undo();
        EXPECT_EQ(model.text(), c.undone) << c.what;
    }
}

// The undone step's text comes back selected, so the redo shows what it
// brought back.
TEST(EditModel, UndoSelectsWhatItPutBack)
{
    EditModel model;
    model.setText("hello");
    model.selectAll();
    model.deleteSelection();
    model.undo();
    EXPECT_EQ(model.selectionStart(), 0u);
    EXPECT_EQ(model.selectionEnd(), 5u);
}

// Offsets are into "one two  three\r\nfour": "two" starts at 4, "three" at 9, the CR is at 14,
// "four" starts at 16 and the text ends at 20. Down from 2 therefore lands on 16 + 2 = 18, and
// Down from 12 finds only four columns and stops at 20.
struct MoveCase {
    const char* what;
    std::size_t from;
    Move move;
    std::size_t to;
};

// "one two  three\r\nfour", unwrapped.
TEST(EditModel, KeysMoveTheCaretAsTheControlDoes)
{
    const MoveCase cases[] = {
        {"right steps over a line break", 14, Move::Right, 16},
        {"left steps over a line break", 16, Move::Left, 14},
        {"word right: start of the next word", 0, Move::WordRight, 4},
        {"word right over two blanks", 4, Move::WordRight, 9},
        {"word right at a line end: the next line", 14, Move::WordRight, 16},
        {"word right at the end stays", 20, Move::WordRight, 20},
        {"word left: start of this word", 11, Move::WordLeft, 9},
        {"word left over blanks", 9, Move::WordLeft, 4},
        {"word left at a line start: the line before", 16, Move::WordLeft, 14},
        {"home", 11, Move::LineStart, 0},
        {"end", 2, Move::LineEnd, 14},
        {"down keeps the column", 2, Move::Down, 18},
        {"down onto a shorter line ends it", 12, Move::Down, 20},
        {"up from the first line stays on it", 3, Move::Up, 3},
        {"ctrl+end", 3, Move::DocumentEnd, 20},
        {"ctrl+home", 17, Move::DocumentStart, 0},
    };
    for (const MoveCase& c : cases) {
        EditModel model;
        model.setText("one two  three\r\nfour");
        model.select(c.from, c.from);
        model.move(c.move, Extend::No);
        EXPECT_EQ(model.caret(), c.to) << c.what;
        EXPECT_FALSE(model.hasSelection()) << c.what;
    }
}

// The anchor stays at 4 while the caret goes to 8, the start of "three", and then to 9. A plain
// move only drops the selection and goes to its edge on that side: Left gives 4 and not 8, Right
// gives 9 and not 10.
TEST(EditModel, ShiftExtendsAndAPlainMoveCollapsesTheSelection)
{
    EditModel model;
    model.setText("one two three");
    model.select(4, 4);
    model.move(Move::WordRight, Extend::Yes);
    model.move(Move::Right, Extend::Yes);
    EXPECT_EQ(model.anchor(), 4u);
    EXPECT_EQ(model.caret(), 9u);
    model.move(Move::Left, Extend::No);
    EXPECT_EQ(model.caret(), 4u) << "left collapses to the selection's start";
    model.select(4, 9);
    model.move(Move::Right, Extend::No);
    EXPECT_EQ(model.caret(), 9u);
}

// The column is kept over a run of vertical moves, across a short line.
TEST(EditModel, VerticalMovesKeepTheirColumn)
{
    EditModel model;
    model.setText("abcdef\r\nab\r\nabcdef");
    // Column 5 of the first line. The middle line has only two columns, so the caret stops at its
    // end, 10, but the wanted column must stay 5: the next Down gives 12 + 5 = 17, not 14. The
    // page move keeps the column as well, and ends on the first line although fewer than five
    // lines lie above.
    model.select(5, 5);
    model.move(Move::Down, Extend::No);
    EXPECT_EQ(model.caret(), 10u);
    model.move(Move::Down, Extend::No);
    EXPECT_EQ(model.caret(), 17u);
    model.move(Move::PageUp, Extend::No, 5);
    EXPECT_EQ(model.caret(), 5u);
}

// On a wrapped line End stands at the end of its display line, though that
// is also where the next display line begins.
TEST(EditModel, EndOfAWrappedLineStaysOnThatLine)
{
    EditModel model;
    model.display().setWrapWidth(10 * px);
    model.setText("abcdefghijklmno");
    // Offset 10 is both the end of "abcdefghij" and the start of "klmno", so the offset alone
    // cannot tell where the caret stands. After End it belongs to the first line, at x = 10
    // pixels, and Home returns to 0. Set by select(), the same offset belongs to the second line,
    // and End goes on to 15.
    model.move(Move::LineEnd, Extend::No);
    EXPECT_EQ(model.caret(), 10u);
    EXPECT_EQ(model.caretLine(), 0u);
    EXPECT_EQ(model.caretX(), 10 * px);
    model.move(Move::LineStart, Extend::No);
    EXPECT_EQ(model.caret(), 0u);
    model.select(10, 10);
    EXPECT_EQ(model.caretLine(), 1u);
    model.move(Move::LineEnd, Extend::No);
    EXPECT_EQ(model.caret(), 15u);
}

TEST(EditModel, DoubleClickSelectsTheWordOrTheBlanks)
{
    struct Case {
        std::size_t at, from, to;
    };
    EditModel model;
    model.setText("one  two\r\nx");
    // Offsets 3 and 4 are the two blanks, which are selected together. Offset 8 is the end of the
    // first line, where the word before it is taken, 5 to 8, and the line break is left out.
    for (const Case c : {Case{1, 0, 3}, Case{3, 3, 5}, Case{6, 5, 8}, Case{8, 5, 8}, Case{10, 10, 11}}) {
        model.selectWordAt(c.at);
        EXPECT_EQ(model.selectionStart(), c.from) << c.at;
        EXPECT_EQ(model.selectionEnd(), c.to) << c.at;
    }
}

// The view follows each edit through the notification: it must report
// what changed in the text's own positions.
TEST(EditModel, ReportsEachEdit)
{
    EditModel model;
    model.setText("abc");
    std::vector<std::size_t> seen;
    std::string gone;
    // The values are kept in locals so that they can be checked once type() has returned. The "\n"
    // typed over "b" is reported as two inserted, since it is stored as CR LF, and the caret ends
    // at 1 + 2 = 3.
    model.setOnChanged([&](const EditModel::Change& change) {
        seen = {change.position, change.removed, change.inserted};
        gone = change.removedText;
    });
    model.select(1, 2);
    model.type("\n");
    EXPECT_EQ(seen, (std::vector<std::size_t>{1, 1, 2}));
    EXPECT_EQ(gone, "b");
    EXPECT_EQ(model.caret(), 3u);
}

} // namespace

// An edit that would make the text longer than the capacity fails and
// changes nothing: not the text, the caret, the selection nor the undo step
// before it; an edit that keeps the length or shortens it goes through at
// the capacity.
TEST(EditModel, RefusesAnEditPastTheCapacityAndKeepsEverything)
{
    // With a capacity of 10 and the eight characters of "abcdefgh", what counts is the length
    // after the edit. Five characters over a selection of two give 8 - 2 + 5 = 11 and are refused;
    // three over three stay at 8. Two typed line feeds are counted as they would be stored, 8 + 4
    // = 12, so they are refused too.
    struct Case {
        const char* what;
        std::size_t anchor;
        std::size_t caret;
        std::function<void(EditModel&)> edit;
        bool refused;
        std::string text;
    };
    const Case cases[] = {
        {"typing past it", 3, 3, [](EditModel& m) { m.type("xyz"); }, true, "abcdefgh"},
        {"typing up to it", 3, 3, [](EditModel& m) { m.type("xy"); }, false, "abcxydefgh"},
        {"a paste over a shorter selection", 1, 3, [](EditModel& m) { m.replaceSelection("12345"); }, true, "abcdefgh"},
        {"a paste over as long a selection", 1, 4, [](EditModel& m) { m.replaceSelection("123"); }, false, "a123efgh"},
        {"a line break typed past it", 8, 8, [](EditModel& m) { m.type("\n\n"); }, true, "abcdefgh"},
        {"a deletion", 2, 2, [](EditModel& m) { m.deleteBackward(); }, false, "acdefgh"},
    };
    for (const Case& c : cases) {
        EditModel model;
        model.setCapacity(10);
        model.setText("abcdef");
        model.select(6, 6);
        // This typing is the undo step a refused edit must leave alone. The undo after the refusal
        // has to take back exactly "gh"; if the refused edit had replaced or cleared the step,
        // "abcdef" would not come back.
        model.type("gh");
        model.select(c.anchor, c.caret);
        if (c.refused) {
            EXPECT_THROW(c.edit(model), CapacityError) << c.what;
            EXPECT_EQ(model.text(), c.text) << c.what;
            EXPECT_EQ(model.anchor(), c.anchor) << c.what;
            EXPECT_EQ(model.caret(), c.caret) << c.what;
            model.undo();
            EXPECT_EQ(model.text(), "abcdef") << c.what << ": the step before is lost";
        } else {
            c.edit(model);
            EXPECT_EQ(model.text(), c.text) << c.what;
        }
        // None of the rows leaves a line break in the text, so the line index must still hold one
        // line, also after the refused line feeds.
        EXPECT_EQ(model.textLines().count(), 1u) << c.what;
    }
}

namespace {

// The same edits made directly and through a prepared large edit end in
// the same document: text, line index, display lines, caret and selection,
// undo step and saved text. A text small enough for the test; the prepared
// way does not depend on the size.
struct Twins {
    EditModel direct;
    EditModel prepared;
    explicit Twins(const std::string& text)
    {
        for (EditModel* model : {&direct, &prepared}) {
            model->display().setWrapWidth(40 * px);
            model->setText(text);
            // Done on both models so that savedText() and differsFromSavedText() start from the
            // same point and can be compared after the edits.
            model->takeSavedText();
        }
    }
    void select(std::size_t anchor, std::size_t caret)
    {
        direct.select(anchor, caret);
        prepared.select(anchor, caret);
    }
    void expectSame(const char* what)
    {
        EXPECT_EQ(prepared.text(), direct.text()) << what;
        EXPECT_EQ(prepared.textLines().starts().values(), direct.textLines().starts().values()) << what;
        // An assertion that ends the function, because the loop below asks both models for lines
        // up to the direct one's count and the prepared one may have fewer. It leaves only
        // expectSame(); the calling test goes on.
        ASSERT_EQ(prepared.lineCount(), direct.lineCount()) << what;
        for (std::size_t line = 0; line < direct.lineCount(); ++line)
            EXPECT_EQ(prepared.display().start(line), direct.display().start(line)) << what << " " << line;
        EXPECT_EQ(prepared.anchor(), direct.anchor()) << what;
        EXPECT_EQ(prepared.caret(), direct.caret()) << what;
        EXPECT_EQ(prepared.canUndo(), direct.canUndo()) << what;
        EXPECT_EQ(prepared.savedText(), direct.savedText()) << what;
        EXPECT_EQ(prepared.differsFromSavedText(), direct.differsFromSavedText()) << what;
    }
};

// Makes a source that can be copied and called repeatedly: the bytes sit in one shared, constant
// string, and each Insertion carries a share of it beside the bytes, so they stay alive for as
// long as the Insertion does.
EditModel::InsertionSource source(std::string bytes)
{
    return [bytes = std::make_shared<const std::string>(std::move(bytes))] { return EditModel::Insertion{bytes, *bytes}; };
}

} // namespace

TEST(EditModelLargeEdits, PreparedEditsEndAsTheDirectOnes)
{
    std::string text;
    for (int i = 0; i < 400; ++i)
        text += "ligne " + std::to_string(i) + (i % 7 ? " un peu plus longue que les autres\r\n" : "\r\n");
    // Twins wraps at 40 pixels, and a long line such as number 1 is 41 characters, so it takes two
    // display lines while every seventh, short one takes one. The comparison thus covers wrap
    // points as well as text lines.
    Twins twins(text);
    const struct {
        const char* what;
        std::size_t anchor;
        std::size_t caret;
        std::string inserted;
    } edits[] = {
        {"a paste inside a line, LF line ends", 13, 13, "coll\xE9\nde deux\nlignes"},
        {"a paste over lines", 500, 40, "x\r\ny"},
        {"a cut across lines", 7, 3000, ""},
        {"a paste at the end", text.size(), text.size(), "\r\nfin"},
    };
    for (const auto& e : edits) {
        twins.select(e.anchor, e.caret);
        twins.direct.replaceSelection(e.inserted);
        // A pure cut has nothing to insert and passes a null source. The selection is already set
        // when the edit is prepared, and the model is compared only after commit().
        const auto edit = twins.prepared.prepareReplaceSelection(e.inserted.empty() ? nullptr : source(e.inserted));
        twins.prepared.commit(*edit);
        twins.expectSame(e.what);
        // Undo, and the second undo that redoes.
        for (int round = 0; round < 2; ++round) {
            // The first round takes the edit back and the second puts it in again, so the edits
            // add up: each row starts from the text the row before it left, in both models.
            twins.direct.undo();
            const auto undo = twins.prepared.prepareUndo();
            twins.prepared.commit(*undo);
            twins.expectSame(e.what);
        }
    }
}

// A prepared edit dropped before its commit, cancelled or not, changes
// nothing; one past the capacity is refused at the commit, changing nothing.
TEST(EditModelLargeEdits, ADroppedOrRefusedEditChangesNothing)
{
    const std::string text = "un\r\ndeux\r\ntrois\r\n";
    EditModel model;
    model.setText(text);
    model.select(4, 10);
    {
        // The block ends the edit's life right after cancel(), so it is dropped without a commit.
        // The next block instead waits up to five seconds before dropping its edit, to cover one
        // that has had time to be prepared.
        const auto edit = model.prepareReplaceSelection(source(std::string(1000, 'z')));
        edit->cancel();
    }
    {
        const auto edit = model.prepareReplaceSelection(source("zz"));
        edit->waitFor(std::chrono::seconds(5));
    }
    EXPECT_EQ(model.text(), text);
    EXPECT_EQ(model.anchor(), 4u);
    EXPECT_EQ(model.caret(), 10u);
    EXPECT_FALSE(model.canUndo());

    model.setCapacity(text.size() + 3);
    // The text is 17 long and the capacity 20. The selection from 4 to 10 takes out "deux" and its
    // break, six in all, so ten z would give 17 - 6 + 10 = 21, one too many. Preparing does not
    // throw; the refusal comes from commit().
    const auto edit = model.prepareReplaceSelection(source(std::string(10, 'z')));
    EXPECT_THROW(model.commit(*edit), CapacityError);
    EXPECT_EQ(model.text(), text);
    EXPECT_EQ(model.caret(), 10u);
    EXPECT_FALSE(model.canUndo());
}
