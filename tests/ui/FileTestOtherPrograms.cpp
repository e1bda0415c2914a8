// Save after another program has changed, replaced, deleted or moved the
// document's file: the person is asked before anything is written, No leaves
// the file as the other program left it and the document unsaved.

#include "FileTestWindow.h"

#include "platform/widgets/TMemo.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

using namespace velmora;
using velmora::test::fileExists;
using velmora::test::Person;
using velmora::test::readFile;
using velmora::test::Seen;
using velmora::test::writeFile;

namespace {

using Kind = Seen::Kind;

constexpr const char* loaded = "Texte du disque";
constexpr const char* typed = "Texte de l'\xE9" "diteur";

// What the question says about the file at `path` (plain ASCII).
std::string changedQuestion(const std::string& path)
{
    return "Le fichier \xAB\xA0" + path +
           "\xA0\xBB a \xE9t\xE9 modifi\xE9 par un autre programme depuis son ouverture ou son dernier "
           "enregistrement.\nVoulez-vous le remplacer quand m\xEAme\xA0?";
}
std::string goneQuestion(const std::string& path)
{
    return "Le fichier \xAB\xA0" + path + "\xA0\xBB a \xE9t\xE9 supprim\xE9 ou d\xE9plac\xE9 par un autre programme.\n"
                                          "Voulez-vous l'enregistrer \xE0 son emplacement d'origine\xA0?";
}

class OtherPrograms : public test::FileWindow {
protected:
    // Runs `script` in a shell of its own, with the document's file as $F and
    // the test's folder as $D.
    void otherProgram(const std::string& script)
    {
        const std::string command = "F='" + path("doc.txt") + "' D='" + m_folder + "' sh -ec '" + script + "'";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
    }

    // The memo's text typed over the loaded one.
    void edit() { m_form->Memo1->setText(typed); }

    std::vector<Seen> save(Person& person)
    {
        return person.watch([&] { choose(m_form->Enregistrer1); });
    }
};

struct Change {
    const char* what;
    // Run after the load; $F is the file.
    const char* script;
    // What the file holds afterwards; nullptr: no file there.
    const char* left;
    bool gone;
};

// Every kind of change is caught. A same-size change that keeps the time (a
// file system of whole seconds, a change within one clock tick) shows only in
// the content, so the file starts with a whole-second time and the other
// program puts that time back.
const Change changes[] = {
    {"rewritten, another size", "printf \"Autre texte, plus long\" > \"$F\"", "Autre texte, plus long", false},
    {"rewritten, same size and time", "printf \"Texte du DISQUE\" > \"$F\"; touch -d \"2020-01-02 03:04:05\" \"$F\"",
     "Texte du DISQUE", false},
    {"replaced by a rename", "printf \"Texte du disque\" > \"$D/neuf\"; mv \"$D/neuf\" \"$F\"", "Texte du disque",
     false},
    {"deleted", "rm \"$F\"", nullptr, true},
    {"moved away", "mv \"$F\" \"$D/ailleurs.txt\"", nullptr, true},
};

// No (Enter, the default) and Escape leave the file as the other program left
// it and the document unsaved; Yes writes it, and the next Save asks nothing.
TEST_F(OtherPrograms, SaveAsksBeforeWritingOverAChange)
{
    for (const Change& c : changes) {
        SCOPED_TRACE(c.what);
        writeFile(path("doc.txt"), loaded);
        otherProgram("touch -d \"2020-01-02 03:04:05\" \"$F\"");
        openFile("doc.txt");
        edit();
        otherProgram(c.script);
        const std::string question = c.gone ? goneQuestion(path("doc.txt")) : changedQuestion(path("doc.txt"));

        for (int key : {Qt::Key_Return, Qt::Key_Escape}) {
            Person person;
            person.presses(key);
            const std::vector<Seen> seen = save(person);
            ASSERT_EQ(seen.size(), 1u);
            EXPECT_EQ(seen[0].text, question);
            EXPECT_EQ(seen[0].caption, "Scribane");
            EXPECT_EQ(seen[0].buttons, (std::vector<std::string>{"&Yes", "&No"}));
            if (c.left) {
                EXPECT_EQ(readFile(path("doc.txt")), c.left);
            } else {
                EXPECT_FALSE(fileExists(path("doc.txt")));
            }
            EXPECT_EQ(m_form->document().texteEnregistre(), loaded) << "the document is still unsaved";
        }

        Person person;
        person.clicks("&Yes");
        EXPECT_EQ(save(person).size(), 1u);
        EXPECT_EQ(readFile(path("doc.txt")), typed);
        EXPECT_EQ(m_form->document().texteEnregistre(), typed);
        if (std::string(c.what) == "moved away") {
            EXPECT_EQ(readFile(path("ailleurs.txt")), loaded) << "the moved file is left alone";
        }

        m_form->Memo1->setText(std::string(typed) + " encore");
        EXPECT_TRUE(save(person).empty()) << "the file written is the one remembered";
    }
}

// A file left as it was asks nothing, also when the times cannot tell and
// its content is compared, and a change after a save is caught as one after
// a load is.
TEST_F(OtherPrograms, AnUntouchedFileAsksNothingAndSavesAreRememberedToo)
{
    writeFile(path("doc.txt"), loaded);
    otherProgram("touch -d \"2020-01-02 03:04:05\" \"$F\"");
    openFile("doc.txt");
    edit();
    Person person;
    EXPECT_TRUE(save(person).empty());

    // Just written, so the time alone cannot tell a change of the same size
    // within its tick: the other program writes in place and puts the time
    // back to the nanosecond.
    otherProgram("touch -r \"$F\" \"$D/temps\"; printf \"Texte de l_autre!!\" > \"$F\"; touch -r \"$D/temps\" \"$F\"");
    person.presses(Qt::Key_Return);
    m_form->Memo1->setText("Encore autre chose");
    EXPECT_EQ(save(person).size(), 1u);
    EXPECT_EQ(readFile(path("doc.txt")), "Texte de l_autre!!");
}

// Quitting with the changes unsaved: Yes to the save prompt, then No to the
// question keeps the window open, the document unsaved and the file as the
// other program left it.
TEST_F(OtherPrograms, NoInTheCloseRequestKeepsTheWindowOpen)
{
    writeFile(path("doc.txt"), loaded);
    openFile("doc.txt");
    edit();
    otherProgram("printf \"Autre\" > \"$F\"");
    Person person;
    person.clicks("&Yes").clicks("&No");
    person.watch([&] { closeBox(); });
    EXPECT_TRUE(windowOpen());
    EXPECT_EQ(readFile(path("doc.txt")), "Autre");
    EXPECT_EQ(m_form->document().texteEnregistre(), loaded);
}

} // namespace
