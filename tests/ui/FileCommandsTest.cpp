// The file commands and the close request as a person meets them: the save
// prompt and the file dialogs answered through their own widgets, on Qt's
// offscreen platform, with real files in a temporary folder.

#include "FileTestWindow.h"

#include "core/DocumentNames.h"
#include "platform/model/ShortCut.h"
#include "platform/widgets/qt/ShortCutKeys.h"
#include "platform/widgets/TApplication.h"
#include "platform/widgets/TMainMenu.h"
#include "platform/widgets/TOpenDialog.h"
#include "platform/widgets/TSaveDialog.h"

#include <QApplication>
#include <QKeyEvent>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include <sys/stat.h>

using namespace velmora;
using velmora::test::DocumentView;
using velmora::test::fileExists;
using velmora::test::Person;
using velmora::test::readFile;
using velmora::test::Seen;
using velmora::test::writeFile;

namespace {

constexpr const char* typed = "Bonjour\r\nle monde";
constexpr const char* untitledPrompt = "Voules-vous enregistrer les modifications de Sans titre.txt ? ";
constexpr const char* otherText = "Autre texte\r\n";

using Kind = Seen::Kind;

std::vector<Kind> kinds(const std::vector<Seen>& seen)
{
    std::vector<Kind> out;
    for (const Seen& s : seen)
        out.push_back(s.kind);
    return out;
}

class FileCommands : public test::FileWindow {
protected:
    void SetUp() override
    {
        test::FileWindow::SetUp();
        writeFile(path("autre.txt"), otherText);
    }
};

// The prompt as the box shows it: caption, text, no icon, the three buttons
// in order; Enter answers Yes.
TEST_F(FileCommands, ThePromptNamesTheDocumentAndEnterAnswersYes)
{
    type(typed);
    Person person;
    person.presses(Qt::Key_Return).cancels(Kind::SaveDialog);
    const std::vector<Seen> seen = person.watch([&] { choose(m_form->nouveau1); });
    ASSERT_EQ(kinds(seen), (std::vector{Kind::Box, Kind::SaveDialog}));
    EXPECT_EQ(seen[0].caption, "Scribane");
    EXPECT_EQ(seen[0].text, untitledPrompt);
    EXPECT_FALSE(seen[0].icon);
    EXPECT_EQ(seen[0].buttons, (std::vector<std::string>{"&Yes", "&No", "Cancel"}));
}

enum class Command { New, Open, Close };

// What the person does, given the test's folder.
using Plan = void (*)(Person&, const std::string& folder);

struct Flow {
    const char* name;
    Command command;
    Plan plan;
    std::vector<Kind> windows;
    // The document afterwards; a null name or caption means the one given.
    const char* text;
    const char* nomFichier; // relative to the folder unless it is a marker
    const char* caption;
    const char* snapshot;
    // The file the text was saved into, if any.
    const char* saved;
    bool windowOpen;
};

const char* const unchangedCaption = nullptr;

// An untitled document holding `typed` meets each command and each answer.
const Flow flows[] = {
    // New
    {"NewCancel", Command::New, [](Person& p, const std::string&) { p.clicks("Cancel"); },
     {Kind::Box}, typed, "Sans titre.txt", unchangedCaption, "", nullptr, true},
    {"NewEscape", Command::New, [](Person& p, const std::string&) { p.presses(Qt::Key_Escape); },
     {Kind::Box}, typed, "Sans titre.txt", unchangedCaption, "", nullptr, true},
    {"NewCloseBox", Command::New, [](Person& p, const std::string&) { p.closesTheBox(); },
     {Kind::Box}, typed, "Sans titre.txt", unchangedCaption, "", nullptr, true},
    {"NewNo", Command::New, [](Person& p, const std::string&) { p.clicks("&No"); },
     {Kind::Box}, "", "", "Sans titre - Scribane", "", nullptr, true},
    // Saved, then a new document with an empty snapshot.
    {"NewYesSaveAs", Command::New,
     [](Person& p, const std::string& f) { p.clicks("&Yes").savesAs(f + "/doc.txt"); },
     {Kind::Box, Kind::SaveDialog}, "", "", "Sans titre - Scribane", "", "doc.txt", true},
    // A cancelled Save As stops New as Cancel would: the text stays.
    {"NewYesSaveAsCancelled", Command::New,
     [](Person& p, const std::string&) { p.clicks("&Yes").cancels(Kind::SaveDialog); },
     {Kind::Box, Kind::SaveDialog}, typed, "Sans titre.txt", unchangedCaption, "", nullptr, true},
    // Open
    {"OpenCancel", Command::Open, [](Person& p, const std::string&) { p.clicks("Cancel"); },
     {Kind::Box}, typed, "Sans titre.txt", unchangedCaption, "", nullptr, true},
    {"OpenNo", Command::Open, [](Person& p, const std::string& f) { p.clicks("&No").opens(f + "/autre.txt"); },
     {Kind::Box, Kind::OpenDialog}, otherText, "autre.txt", "autre.txt - Scribane", otherText, nullptr, true},
    {"OpenNoDialogCancelled", Command::Open,
     [](Person& p, const std::string&) { p.clicks("&No").cancels(Kind::OpenDialog); },
     {Kind::Box, Kind::OpenDialog}, typed, "Sans titre.txt", unchangedCaption, "", nullptr, true},
    {"OpenYesSaveAs", Command::Open,
     [](Person& p, const std::string& f) { p.clicks("&Yes").savesAs(f + "/doc.txt").opens(f + "/autre.txt"); },
     {Kind::Box, Kind::SaveDialog, Kind::OpenDialog}, otherText, "autre.txt", "autre.txt - Scribane", otherText,
     "doc.txt", true},
    // A cancelled Save As stops Open before its dialog: the unsaved text stays.
    {"OpenYesSaveAsCancelled", Command::Open,
     [](Person& p, const std::string&) { p.clicks("&Yes").cancels(Kind::SaveDialog); },
     {Kind::Box, Kind::SaveDialog}, typed, "Sans titre.txt", unchangedCaption, "", nullptr, true},
    // The close request
    {"CloseCancel", Command::Close, [](Person& p, const std::string&) { p.clicks("Cancel"); },
     {Kind::Box}, typed, "Sans titre.txt", unchangedCaption, "", nullptr, true},
    {"CloseEscape", Command::Close, [](Person& p, const std::string&) { p.presses(Qt::Key_Escape); },
     {Kind::Box}, typed, "Sans titre.txt", unchangedCaption, "", nullptr, true},
    {"CloseNo", Command::Close, [](Person& p, const std::string&) { p.clicks("&No"); },
     {Kind::Box}, typed, "Sans titre.txt", unchangedCaption, "", nullptr, false},
    // Yes saves and keeps the window open.
    {"CloseYesSaveAs", Command::Close,
     [](Person& p, const std::string& f) { p.clicks("&Yes").savesAs(f + "/doc.txt"); },
     {Kind::Box, Kind::SaveDialog}, typed, "doc.txt", unchangedCaption, typed, "doc.txt", true},
    {"CloseYesSaveAsCancelled", Command::Close,
     [](Person& p, const std::string&) { p.clicks("&Yes").cancels(Kind::SaveDialog); },
     {Kind::Box, Kind::SaveDialog}, typed, "Sans titre.txt", unchangedCaption, "", nullptr, true},
};

class PromptFlows : public FileCommands, public ::testing::WithParamInterface<Flow> {};

TEST_P(PromptFlows, AnswerLeadsToItsOutcome)
{
    const Flow& flow = GetParam();
    type(typed);
    Person person;
    flow.plan(person, m_folder);
    const std::vector<Seen> seen = person.watch([&] {
        switch (flow.command) {
        case Command::New: choose(m_form->nouveau1); break;
        case Command::Open: choose(m_form->Ovrire1); break;
        case Command::Close: closeBox(); break;
        }
    });
    EXPECT_EQ(kinds(seen), flow.windows);
    if (!seen.empty()) {
        EXPECT_EQ(seen[0].text, untitledPrompt);
    }
    const std::string nom = flow.nomFichier[0] == '\0' || std::string(flow.nomFichier) == "Sans titre.txt"
                                ? std::string(flow.nomFichier)
                                : path(flow.nomFichier);
    const DocumentView expected{nom, flow.snapshot, flow.caption ? flow.caption : m_initialCaption, flow.text};
    EXPECT_EQ(view(), expected);
    EXPECT_EQ(windowOpen(), flow.windowOpen);
    if (flow.saved)
        EXPECT_EQ(readFile(path(flow.saved)), typed);
    else
        EXPECT_FALSE(fileExists(path("doc.txt")));
}

INSTANTIATE_TEST_SUITE_P(FileCommands, PromptFlows, ::testing::ValuesIn(flows),
                         [](const auto& info) { return std::string(info.param.name); });

// Nothing to lose asks nothing: an empty document, also one whose snapshot
// holds text (a loaded file whose text was then deleted), and a text equal
// to its snapshot.
TEST_F(FileCommands, NothingToLoseNeverPrompts)
{
    Person person;
    EXPECT_TRUE(person.watch([&] { choose(m_form->nouveau1); }).empty());
    EXPECT_EQ(view(), (DocumentView{"", "", "Sans titre - Scribane", ""}));

    openFile("autre.txt");
    ASSERT_EQ(m_form->Memo1->text(), otherText);
    // Unchanged since the load: Open goes straight to its dialog.
    person.cancels(Kind::OpenDialog);
    EXPECT_EQ(kinds(person.watch([&] { choose(m_form->Ovrire1); })), std::vector{Kind::OpenDialog});

    type("");
    EXPECT_TRUE(person.watch([&] { choose(m_form->nouveau1); }).empty());
    EXPECT_EQ(view(), (DocumentView{"", "", "Sans titre - Scribane", ""}));
    EXPECT_TRUE(person.watch([&] { closeBox(); }).empty());
    EXPECT_FALSE(windowOpen());
}

// Keys that take the text back to what was loaded or saved leave nothing to
// lose; a key left in is a change. Catches a snapshot that drifts from the
// text under edits, or that a save or a load does not take anew.
TEST_F(FileCommands, KeysBackToTheSavedTextLeaveNothingToLose)
{
    QWidget* memo = m_form->Memo1->widget();
    const auto key = [memo](Qt::Key k, const QString& text = {}) {
        QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier, text);
        QApplication::sendEvent(memo, &press);
    };
    Person person;
    openFile("autre.txt");
    m_form->Memo1->select(3, 3);
    key(Qt::Key_X, QStringLiteral("x"));
    key(Qt::Key_Backspace);
    EXPECT_TRUE(person.watch([&] { choose(m_form->nouveau1); }).empty()) << "typed and deleted";

    openFile("autre.txt");
    key(Qt::Key_X, QStringLiteral("x"));
    m_form->Memo1->undo();
    EXPECT_TRUE(person.watch([&] { choose(m_form->nouveau1); }).empty()) << "typed and undone";

    openFile("autre.txt");
    key(Qt::Key_X, QStringLiteral("x"));
    EXPECT_TRUE(person.watch([&] { choose(m_form->Enregistrer1); }).empty());
    EXPECT_EQ(readFile(path("autre.txt")), std::string("x") + otherText);
    key(Qt::Key_Y, QStringLiteral("y"));
    key(Qt::Key_Backspace);
    EXPECT_TRUE(person.watch([&] { closeBox(); }).empty()) << "saved, then typed and deleted";
    ASSERT_FALSE(windowOpen());
}

// After an undo of the step that went back to the saved text, the text
// differs again and the close request asks.
TEST_F(FileCommands, UndoOfAnUndoIsAChangeAgain)
{
    QWidget* memo = m_form->Memo1->widget();
    openFile("autre.txt");
    QKeyEvent press(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
    QApplication::sendEvent(memo, &press);
    m_form->Memo1->undo();
    m_form->Memo1->undo();
    Person person;
    person.clicks("Cancel");
    EXPECT_EQ(kinds(person.watch([&] { closeBox(); })), std::vector{Kind::Box});
    EXPECT_EQ(m_form->Memo1->text(), std::string("x") + otherText);
}

// A new document that receives exactly the text last saved (a paste to
// start a copy) holds something to lose: New forgot the old snapshot.
TEST_F(FileCommands, NewForgetsTheLastSavedText)
{
    openFile("autre.txt");
    Person person;
    EXPECT_TRUE(person.watch([&] { choose(m_form->nouveau1); }).empty());
    type(otherText);
    person.clicks("Cancel");
    EXPECT_EQ(kinds(person.watch([&] { closeBox(); })), std::vector{Kind::Box});
    EXPECT_TRUE(windowOpen());
    EXPECT_EQ(m_form->Memo1->text(), otherText);
}

// Yes on the close request saves and keeps the window open; the second
// request closes it without a question.
TEST_F(FileCommands, CloseAfterSavingNeedsNoSecondAnswer)
{
    type(typed);
    Person person;
    person.clicks("&Yes").savesAs(path("doc.txt"));
    person.watch([&] { closeBox(); });
    ASSERT_TRUE(windowOpen());
    EXPECT_TRUE(person.watch([&] { closeBox(); }).empty());
    EXPECT_FALSE(windowOpen());
}

// Quit goes through the same close request as the close box.
TEST_F(FileCommands, QuitAsksLikeTheCloseBox)
{
    type(typed);
    Person person;
    person.clicks("Cancel");
    EXPECT_EQ(kinds(person.watch([&] { choose(m_form->Quitter1); })), std::vector{Kind::Box});
    EXPECT_TRUE(windowOpen());
    person.clicks("&No");
    person.watch([&] { choose(m_form->Quitter1); });
    EXPECT_FALSE(windowOpen());
}

// A named document: the prompt names its full path, and Yes saves it in
// place without a dialog before the open dialog comes.
TEST_F(FileCommands, YesSavesANamedDocumentWithoutADialog)
{
    openFile("autre.txt");
    type("Chang\xE9");
    Person person;
    person.clicks("&Yes").opens(path("autre.txt"));
    const std::vector<Seen> seen = person.watch([&] { choose(m_form->Ovrire1); });
    ASSERT_EQ(kinds(seen), (std::vector{Kind::Box, Kind::OpenDialog}));
    EXPECT_EQ(seen[0].text, "Voules-vous enregistrer les modifications de " + path("autre.txt") + " ? ");
    EXPECT_EQ(readFile(path("autre.txt")), "Chang\xE9");
    EXPECT_EQ(view(), (DocumentView{path("autre.txt"), "Chang\xE9", "autre.txt - Scribane", "Chang\xE9"}));
}

// Save on an untitled document is Save As; the proposal is the first 30
// characters of the text, line breaks as they stand, and empty for an empty
// document. A named document proposes its own name.
TEST_F(FileCommands, SaveAsProposesTheStartOfAnUntitledText)
{
    struct Case {
        const char* text;
        const char* proposal;
    };
    const Case cases[] = {
        {"", ""},
        {"Court", "Court"},
        {"Une lettre\r\nassez longue pour \xEAtre coup\xE9" "e", "Une lettre\r\nassez longue pour "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        type(c.text);
        Person person;
        person.cancels(Kind::SaveDialog);
        const std::vector<Seen> seen = person.watch([&] { choose(m_form->Enregistrer1); });
        ASSERT_EQ(kinds(seen), std::vector{Kind::SaveDialog});
        EXPECT_EQ(seen[0].text, c.proposal);
    }
    type("");
    openFile("autre.txt");
    Person person;
    person.cancels(Kind::SaveDialog);
    const std::vector<Seen> seen = person.watch([&] { choose(m_form->EnregistrerSous1); });
    ASSERT_EQ(kinds(seen), std::vector{Kind::SaveDialog});
    EXPECT_EQ(seen[0].text, "autre.txt");
    EXPECT_EQ(m_form->SaveDialog1->fileName(), path("autre.txt"));
}

// lettre is written as lettre.txt, NomFichier keeps lettre and the title
// stays; a later Save writes lettre.txt again. "Tous (*.*)" does not stop the
// extension, and the chosen filter is kept.
TEST_F(FileCommands, SaveAsAddsTxtButKeepsTheChosenName)
{
    for (int filter : {1, 2}) {
        SCOPED_TRACE(filter);
        const std::string name = "lettre" + std::to_string(filter);
        type("Cher ami,");
        Person person;
        person.savesAs(path(name), filter);
        person.watch([&] { choose(m_form->EnregistrerSous1); });
        EXPECT_EQ(readFile(path(name + ".txt")), "Cher ami,");
        EXPECT_FALSE(fileExists(path(name)));
        EXPECT_EQ(view(), (DocumentView{path(name), "Cher ami,", m_initialCaption, "Cher ami,"}));
        EXPECT_EQ(m_form->SaveDialog1->filterIndex(), filter);

        type("Cher ami, encore");
        EXPECT_TRUE(person.watch([&] { choose(m_form->Enregistrer1); }).empty());
        EXPECT_EQ(readFile(path(name + ".txt")), "Cher ami, encore");
        EXPECT_EQ(m_form->document().texteEnregistre(), "Cher ami, encore");
    }
}

// Save As asks before it replaces an existing file, in French. Enter answers
// No, the safe answer, and No returns to the dialog, which keeps the typed
// name; Yes replaces the file.
TEST_F(FileCommands, SaveAsAsksBeforeReplacingAFile)
{
    const std::string question = "Le fichier \xAB\xA0" "autre.txt\xA0\xBB existe d\xE9j\xE0.\n"
                                 "Voulez-vous le remplacer\xA0?";
    type("Nouveau");
    Person person;
    person.savesAs(path("autre.txt")).presses(Qt::Key_Return).cancels(Kind::SaveDialog);
    std::vector<Seen> seen = person.watch([&] { choose(m_form->EnregistrerSous1); });
    ASSERT_EQ(kinds(seen), (std::vector{Kind::SaveDialog, Kind::Box, Kind::SaveDialog}));
    EXPECT_EQ(seen[1].text, question);
    EXPECT_EQ(seen[1].buttons, (std::vector<std::string>{"&Oui", "&Non"}));
    EXPECT_EQ(seen[2].text, path("autre.txt")) << "back in the dialog with the name typed";
    EXPECT_EQ(readFile(path("autre.txt")), otherText);
    EXPECT_EQ(m_form->document().nomFichier(), "") << "nothing saved";

    person.savesAs(path("autre.txt")).clicks("&Non").savesAs(path("autre.txt")).clicks("&Oui");
    seen = person.watch([&] { choose(m_form->EnregistrerSous1); });
    EXPECT_EQ(kinds(seen), (std::vector{Kind::SaveDialog, Kind::Box, Kind::SaveDialog, Kind::Box}));
    EXPECT_EQ(readFile(path("autre.txt")), "Nouveau");
    EXPECT_EQ(view(), (DocumentView{path("autre.txt"), "Nouveau", m_initialCaption, "Nouveau"}));

    // A new name asks nothing.
    person.savesAs(path("neuf.txt"));
    EXPECT_EQ(kinds(person.watch([&] { choose(m_form->EnregistrerSous1); })), std::vector{Kind::SaveDialog});
    EXPECT_EQ(readFile(path("neuf.txt")), "Nouveau");
}

// The question before replacing names the file that Save As writes, ".txt"
// added, and comes only when that file exists, whatever the typed name
// itself is (a file of its own, a named pipe, nothing).
TEST_F(FileCommands, TheReplaceQuestionNamesTheFileWritten)
{
    struct Case {
        const char* folder;
        std::vector<std::string> files; // laid down holding "Ancien"
        bool pipe;                      // "tube" is a named pipe
        const char* typed;
        const char* asked; // nullptr: no question
    };
    const Case cases[] = {
        {"lettre", {"lettre.txt"}, false, "lettre", "lettre.txt"},
        {"les-deux", {"memo", "memo.txt"}, false, "memo", "memo.txt"},
        {"seul", {"memo"}, false, "memo", nullptr},
        {"tube-et-txt", {"tube.txt"}, true, "tube", "tube.txt"},
        {"tube-seul", {}, true, "tube", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder);
        const std::string folder = path(c.folder);
        for (const std::string& file : c.files)
            writeFile(folder + "/" + file, "Ancien");
        if (c.pipe) {
            QDir().mkpath(QString::fromStdString(folder));
            ASSERT_EQ(::mkfifo((folder + "/tube").c_str(), 0600), 0);
        }
        const std::string written = folder + "/" + c.typed + ".txt";
        m_form->Memo1->setText("Nouveau");
        Person person;
        person.savesAs(folder + "/" + c.typed);
        if (c.asked)
            person.clicks("&Oui");
        std::vector<Seen> seen = person.watch([&] { choose(m_form->EnregistrerSous1); });
        if (c.asked) {
            ASSERT_EQ(kinds(seen), (std::vector{Kind::SaveDialog, Kind::Box}));
            EXPECT_EQ(seen[1].text, "Le fichier \xAB\xA0" + std::string(c.asked) +
                                        "\xA0\xBB existe d\xE9j\xE0.\nVoulez-vous le remplacer\xA0?");
        } else {
            EXPECT_EQ(kinds(seen), std::vector{Kind::SaveDialog});
        }
        EXPECT_EQ(readFile(written), "Nouveau");
        if (!c.pipe && std::find(c.files.begin(), c.files.end(), c.typed) != c.files.end()) {
            EXPECT_EQ(readFile(folder + "/" + c.typed), "Ancien") << "the typed name's own file is left alone";
        }
        EXPECT_EQ(m_form->document().nomFichier(), folder + "/" + c.typed);
    }
}

// No, the default, returns to the dialog and leaves the file written by the
// typed name as it was.
TEST_F(FileCommands, NoToTheQuestionAboutTheFileWrittenKeepsIt)
{
    writeFile(path("lettre.txt"), "Ancien");
    type("Nouveau");
    Person person;
    person.savesAs(path("lettre")).presses(Qt::Key_Return).cancels(Kind::SaveDialog);
    std::vector<Seen> seen = person.watch([&] { choose(m_form->EnregistrerSous1); });
    ASSERT_EQ(kinds(seen), (std::vector{Kind::SaveDialog, Kind::Box, Kind::SaveDialog}));
    EXPECT_EQ(seen[2].text, path("lettre")) << "back in the dialog with the name typed";
    EXPECT_EQ(readFile(path("lettre.txt")), "Ancien");
    EXPECT_EQ(m_form->document().nomFichier(), "") << "nothing saved";
}

// A file whose name is not UTF-8 (from an older system) shows in the open
// dialog, under its code-page reading, opens by its own bytes, titles the
// window with that reading, and Save writes it back, no other file made.
TEST_F(FileCommands, ANameThatIsNotUtf8OpensAndSavesBack)
{
    const std::string raw = path("caf\xE9.txt");
    writeFile(raw, "Menu du jour");
    // The test's folder goes with a listing of Qt's, which cannot see it.
    struct Removal {
        std::string file;
        ~Removal() { ::unlink(file.c_str()); }
    } removal{raw};
    m_form->OpenDialog1->setFileName(path("autre.txt"));
    Person person;
    person.picksUnlisted(Kind::OpenDialog, QString::fromUtf16(u"caf\u00E9.txt"));
    EXPECT_EQ(kinds(person.watch([&] { choose(m_form->Ovrire1); })), std::vector{Kind::OpenDialog});
    EXPECT_EQ(view(), (DocumentView{raw, "Menu du jour", "caf\xE9.txt - Scribane", "Menu du jour"}));

    type("Menu du soir");
    EXPECT_TRUE(person.watch([&] { choose(m_form->Enregistrer1); }).empty());
    EXPECT_EQ(readFile(raw), "Menu du soir");
    EXPECT_EQ(QDir(QString::fromStdString(m_folder)).entryList(QDir::Files), QStringList{"autre.txt"})
        << "no file of another name (Qt lists only the UTF-8 one)";
}

// Save writes back to the very file the document was opened from: a file
// without an extension stays the file written, no "README.txt" appears.
TEST_F(FileCommands, SaveWritesBackToTheFileOpenedWithoutAnExtension)
{
    writeFile(path("README"), "Lisez-moi");
    openFile("README");
    type("Lisez-moi encore");
    Person person;
    EXPECT_TRUE(person.watch([&] { choose(m_form->Enregistrer1); }).empty());
    EXPECT_EQ(readFile(path("README")), "Lisez-moi encore");
    EXPECT_FALSE(fileExists(path("README.txt")));
    EXPECT_EQ(view(), (DocumentView{path("README"), "Lisez-moi encore", "README - Scribane", "Lisez-moi encore"}));
}

// A path longer than 255 characters is written whole; NomFichier keeps its
// first 255, but the next Save writes the same whole path again, not a file
// named by the cut.
TEST_F(FileCommands, APathLongerThan255StaysWholeForLaterSaves)
{
    const std::string folder = path(std::string(240 - m_folder.size() - 1, 'd'));
    ASSERT_TRUE(QDir().mkdir(QString::fromStdString(folder)));
    const std::string full = folder + "/un-nom-assez-long-pour-depasser.txt";
    ASSERT_GT(full.size(), 255u);
    const std::string cut = full.substr(0, 255);

    type("Premier");
    Person person;
    person.savesAs(full);
    person.watch([&] { choose(m_form->EnregistrerSous1); });
    EXPECT_EQ(readFile(full), "Premier");
    EXPECT_EQ(m_form->document().nomFichier(), cut);

    type("Second");
    EXPECT_TRUE(person.watch([&] { choose(m_form->Enregistrer1); }).empty());
    EXPECT_EQ(readFile(full), "Second");
    EXPECT_FALSE(fileExists(cut + ".txt"));
    EXPECT_EQ(QDir(QString::fromStdString(folder)).entryList(QDir::Files).size(), 1);
}

// Names the code page cannot hold, and names with double quotes, are
// written under exactly the name typed, by Save As and by the Save after
// it; the single-byte rendering ("?" for what the page lacks) is only what
// NomFichier holds. A file already named by that rendering is not touched.
TEST_F(FileCommands, EveryFileOperationUsesTheExactName)
{
    struct Case {
        const char* what;
        QString typed;
        std::string rendering;
    };
    const Case cases[] = {
        {"greek", QString::fromUtf16(u"\u03A9mega.txt"), "?mega.txt"},
        {"japanese", QString::fromUtf16(u"\u65E5\u672C.txt"), "??.txt"},
        {"double quotes", QStringLiteral("a \"quoted\" name.txt"), "a \"quoted\" name.txt"},
        {"quotes, no extension", QStringLiteral("\"cite\""), "\"cite\""},
    };
    writeFile(path("?mega.txt"), "innocent");
    writeFile(path("quoted.txt"), "innocent");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString typedPath = QString::fromStdString(m_folder) + QLatin1Char('/') + c.typed;
        QString written = typedPath;
        if (!c.typed.contains(QLatin1Char('.')))
            written += QStringLiteral(".txt");
        const std::string native = written.toStdString();

        type("Premier");
        Person person;
        person.typesName(Kind::SaveDialog, typedPath);
        EXPECT_EQ(kinds(person.watch([&] { choose(m_form->EnregistrerSous1); })), std::vector{Kind::SaveDialog});
        EXPECT_EQ(readFile(native), "Premier");
        EXPECT_EQ(m_form->document().nomFichier(), path(c.rendering));

        type("Second");
        EXPECT_TRUE(person.watch([&] { choose(m_form->Enregistrer1); }).empty());
        EXPECT_EQ(readFile(native), "Second");

        // Save As proposes the exact name again, and Open reads it.
        person.cancels(Kind::SaveDialog);
        const std::vector<Seen> seen = person.watch([&] { choose(m_form->EnregistrerSous1); });
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_EQ(seen[0].text, platform::fromQString(c.typed));
        type("");
        person.typesName(Kind::OpenDialog, written);
        person.watch([&] { choose(m_form->Ovrire1); });
        EXPECT_EQ(m_form->Memo1->text(), "Second");
        EXPECT_EQ(m_form->caption(), core::titleFor(core::nom(platform::fromQString(written))));
    }
    EXPECT_EQ(readFile(path("?mega.txt")), "innocent");
    EXPECT_EQ(readFile(path("quoted.txt")), "innocent");
    EXPECT_FALSE(fileExists(path("?.txt")));
    EXPECT_FALSE(fileExists(path("??.txt")));
}

// A name with accents is single-byte text in the document's state and in
// the title, and UTF-8 on the file system, both ways.
TEST_F(FileCommands, AccentedNamesMeetTheFileSystemAsUtf8)
{
    type("Contenu");
    Person person;
    person.savesAs(path("\xE9t\xE9.txt"));
    person.watch([&] { choose(m_form->EnregistrerSous1); });
    EXPECT_EQ(readFile(path("\u00e9t\u00e9.txt")), "Contenu");
    EXPECT_EQ(m_form->document().nomFichier(), path("\xE9t\xE9.txt"));

    type("");
    person.opens(path("\xE9t\xE9.txt"));
    person.watch([&] { choose(m_form->Ovrire1); });
    EXPECT_EQ(view(), (DocumentView{path("\xE9t\xE9.txt"), "Contenu", "\xE9t\xE9.txt - Scribane", "Contenu"}));
}

// The dialogs keep the name chosen with OK, also when the command then
// fails, and keep it after Cancel: the next use proposes it.
TEST_F(FileCommands, TheOpenDialogProposesTheLastChoice)
{
    Person person;
    person.opens(path("absent.txt")).dismissesError();
    person.watch([&] { choose(m_form->Ovrire1); });
    EXPECT_EQ(m_form->OpenDialog1->fileName(), path("absent.txt"));
    person.cancels(Kind::OpenDialog);
    const std::vector<Seen> seen = person.watch([&] { choose(m_form->Ovrire1); });
    ASSERT_EQ(kinds(seen), std::vector{Kind::OpenDialog});
    EXPECT_EQ(seen[0].text, "absent.txt");
    EXPECT_EQ(m_form->OpenDialog1->fileName(), path("absent.txt"));
}

// Ctrl+N, Ctrl+O and Ctrl+S reach New, Open and Save As; Save and Quit have
// no key.
TEST_F(FileCommands, ShortcutKeysReachTheirEntries)
{
    struct Key {
        Qt::Key key;
        platform::TMenuItem* entry;
    };
    const Key keys[] = {
        {Qt::Key_N, m_form->nouveau1},
        {Qt::Key_O, m_form->Ovrire1},
        {Qt::Key_S, m_form->EnregistrerSous1},
    };
    for (const Key& k : keys) {
        const QKeyEvent press(QEvent::KeyPress, k.key, Qt::ControlModifier);
        EXPECT_EQ(m_form->MainMenu1->findShortCut(platform::shortCutOf(press)), k.entry) << k.entry->name();
    }
    EXPECT_EQ(m_form->Enregistrer1->shortCut(), 0);
    EXPECT_EQ(m_form->Quitter1->shortCut(), 0);
}

} // namespace
