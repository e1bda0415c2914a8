// The file commands and the close request as a person meets them: the save
// prompt and the file dialogs answered through their own widgets, on Qt's
// offscreen platform, with real files in a temporary folder.

#include "FileTestWindow.h"

#include "platform/model/ShortCut.h"
#include "platform/widgets/TApplication.h"
#include "platform/widgets/TMainMenu.h"
#include "platform/widgets/TOpenDialog.h"
#include "platform/widgets/TSaveDialog.h"

#include <QKeyEvent>

#include <gtest/gtest.h>

#include <string>
#include <vector>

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
    {"NewYesSaveAs", Command::New,
     [](Person& p, const std::string& f) { p.clicks("&Yes").savesAs(f + "/doc.txt"); },
     {Kind::Box, Kind::SaveDialog}, "", "", "Sans titre - Scribane", typed, "doc.txt", true},
    // A cancelled Save As does not stop New from emptying the text.
    {"NewYesSaveAsCancelled", Command::New,
     [](Person& p, const std::string&) { p.clicks("&Yes").cancels(Kind::SaveDialog); },
     {Kind::Box, Kind::SaveDialog}, "", "", "Sans titre - Scribane", "", nullptr, true},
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
    // A cancelled Save As still leads to the open dialog, and the unsaved
    // text is replaced.
    {"OpenYesSaveAsCancelled", Command::Open,
     [](Person& p, const std::string& f) { p.clicks("&Yes").cancels(Kind::SaveDialog).opens(f + "/autre.txt"); },
     {Kind::Box, Kind::SaveDialog, Kind::OpenDialog}, otherText, "autre.txt", "autre.txt - Scribane", otherText,
     nullptr, true},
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
    EXPECT_EQ(view(), (DocumentView{"", otherText, "Sans titre - Scribane", ""}));
    // After New the snapshot still holds the old text: typing it again is no
    // change.
    type(otherText);
    person.cancels(Kind::OpenDialog);
    EXPECT_EQ(kinds(person.watch([&] { choose(m_form->Ovrire1); })), std::vector{Kind::OpenDialog});
    type("");
    EXPECT_TRUE(person.watch([&] { closeBox(); }).empty());
    EXPECT_FALSE(windowOpen());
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

// An existing file is replaced without a question.
TEST_F(FileCommands, SaveAsReplacesAnExistingFileWithoutAsking)
{
    type("Nouveau");
    Person person;
    person.savesAs(path("autre.txt"));
    EXPECT_EQ(kinds(person.watch([&] { choose(m_form->EnregistrerSous1); })), std::vector{Kind::SaveDialog});
    EXPECT_EQ(readFile(path("autre.txt")), "Nouveau");
}

// A path longer than 255 characters is written whole, but NomFichier keeps
// its first 255: the next Save writes to the shortened name, with ".txt"
// added since the cut took the extension away.
TEST_F(FileCommands, APathLongerThan255IsCutForLaterSaves)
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
    person.watch([&] { choose(m_form->Enregistrer1); });
    EXPECT_EQ(readFile(cut + ".txt"), "Second");
    EXPECT_EQ(readFile(full), "Premier");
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
