#include "platform/edit/EditModel.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

using namespace velmora::platform::edit;

namespace {

// Random edits, undos and whole-text replacements, with the saved text taken
// or set now and then, against a plain copy of the saved text: catches bytes
// taken into the kept middle from the wrong side of the gap or the wrong end,
// a prefix or suffix that drifts from the text, an edit whose old bytes were
// not kept, and a comparison that calls different texts equal.
TEST(SavedText, StaysTheTextOfTheLastMarkThroughAnyEdits)
{
    std::mt19937 random(11);
    const std::string pieces[] = {"a", "bc", "\r\n", "mot ", "", std::string(70000, 'z'), std::string("\0x", 2)};
    EditModel model;
    model.setText("start\r\nof the text\r\nand more of it");
    std::string saved; // the model starts with an empty saved text
    for (int round = 0; round < 3000; ++round) {
        const std::size_t size = model.size();
        const std::size_t a = random() % (size + 1);
        const std::size_t b = std::min(size, a + random() % 6);
        const std::string& piece = pieces[random() % std::size(pieces)];
        switch (random() % 12) {
        case 0: model.takeSavedText(); saved = model.text(); break;
        case 1: model.undo(); break;
        case 2: model.setText(piece); break;
        case 3: saved = piece + "saved"; model.setSavedText(saved); break;
        case 4: model.select(a, b); model.deleteBackward(); break;
        default: model.select(a, b); model.type(piece); break;
        }
        ASSERT_EQ(model.savedText(), saved) << "round " << round;
        ASSERT_EQ(model.differsFromSavedText(), model.text() != saved) << "round " << round;
    }
}

struct Step {
    const char* what;
    void (*edit)(EditModel&);
    bool differs;
};

// The unsaved-changes comparison after the edits a person makes: back to the
// saved text by hand or by undo is no change; anything else, however small,
// is one.
TEST(SavedText, ComparesExactlyAfterEditsAndUndo)
{
    const Step steps[] = {
        {"marked", [](EditModel&) {}, false},
        {"a letter typed", [](EditModel& m) { m.select(3, 3); m.type("x"); }, true},
        {"and deleted again", [](EditModel& m) { m.deleteBackward(); }, false},
        {"a letter replaced by itself", [](EditModel& m) { m.select(0, 1); m.type("L"); }, false},
        {"a letter's case", [](EditModel& m) { m.select(0, 1); m.type("l"); }, true},
        {"undone", [](EditModel& m) { m.undo(); }, false},
        {"undo undone", [](EditModel& m) { m.undo(); }, true},
        {"undone again", [](EditModel& m) { m.undo(); }, false},
        {"a line break at the end", [](EditModel& m) { m.move(Move::DocumentEnd, Extend::No); m.type("\r"); }, true},
        {"taken back", [](EditModel& m) { m.deleteBackward(); }, false},
        {"the same text, set whole", [](EditModel& m) { m.setText("Ligne une\r\ndeux"); }, false},
        {"everything deleted", [](EditModel& m) { m.selectAll(); m.deleteSelection(); }, true},
        {"typed back", [](EditModel& m) { m.type("Ligne une\r\ndeux"); }, false},
        {"edits far apart", [](EditModel& m) { m.select(0, 0); m.type("a"); m.move(Move::DocumentEnd, Extend::No); m.type("b"); }, true},
        {"both taken back", [](EditModel& m) { m.deleteBackward(); m.select(0, 1); m.deleteSelection(); }, false},
        {"a zero byte for a letter", [](EditModel& m) { m.select(2, 3); m.type(std::string(1, '\0')); }, true},
    };
    EditModel model;
    model.setText("Ligne une\r\ndeux");
    model.takeSavedText();
    for (const Step& step : steps) {
        step.edit(model);
        EXPECT_EQ(model.differsFromSavedText(), step.differs) << step.what;
        EXPECT_EQ(model.savedText(), "Ligne une\r\ndeux") << step.what;
    }
}

// A text set whole replaces the document, not the saved text: a start's
// text from the preservation file, emptied by the window's creation, leaves
// the empty saved text of the start, keeping none of its bytes.
TEST(SavedText, SurvivesTheWholeTextReplaced)
{
    EditModel model;
    model.setText(std::string(1 << 20, 'p'));
    EXPECT_TRUE(model.differsFromSavedText());
    model.setText("");
    EXPECT_FALSE(model.differsFromSavedText());
    EXPECT_EQ(model.savedText(), "");

    model.setText("loaded");
    model.takeSavedText();
    model.setText("another");
    EXPECT_TRUE(model.differsFromSavedText());
    EXPECT_EQ(model.savedText(), "loaded");
    model.setText("loaded");
    EXPECT_FALSE(model.differsFromSavedText());
}

} // namespace

namespace {

// The text held at the start of a background write becomes the saved text
// when the write is done, whatever was typed meanwhile: the typing is still
// a change, kept for the next save. A whole-text replacement meanwhile lets
// the held text go, and the saved text stays what it was.
TEST(SavedText, HeldTextBecomesTheSavedTextOnceWritten)
{
    std::mt19937 random(5);
    EditModel model;
    model.setText("un texte\r\nde deux lignes");
    for (int round = 0; round < 200; ++round) {
        model.holdText();
        const std::string held = model.text();
        for (int edit = 0; edit < static_cast<int>(random() % 8); ++edit) {
            const std::size_t a = random() % (model.size() + 1);
            model.select(a, std::min(model.size(), a + random() % 4));
            if (random() % 3)
                model.type(std::string(1 + random() % 3, static_cast<char>('a' + round % 26)));
            else
                model.undo();
        }
        ASSERT_TRUE(model.takeWrittenText()) << "round " << round;
        ASSERT_EQ(model.savedText(), held) << "round " << round;
        ASSERT_EQ(model.differsFromSavedText(), model.text() != held) << "round " << round;
    }

    model.takeSavedText();
    const std::string saved = model.text();
    model.holdText();
    model.setText("autre chose");
    EXPECT_FALSE(model.takeWrittenText());
    EXPECT_EQ(model.savedText(), saved);
}

} // namespace
