#include "core/DocumentState.h"

#include <gtest/gtest.h>

#include <string>

using velmora::core::DocumentState;
using velmora::core::hasUnsavedChanges;

TEST(DocumentState, UnsavedChangesNeedALineAndADifference)
{
    struct Case {
        bool empty;
        std::string text;
        std::string snapshot;
        bool expected;
    };
    const Case cases[] = {
        {true, "", "", false},
        {true, "", "the old document", false}, // an empty document never asks, whatever was saved
        {false, "abc", "abc", false},
        {false, "abc", "", true},               // typed at a fresh start
        {false, "abc", "abcd", true},           // lengths count
        {false, "ABC", "abc", true},            // case counts
        {false, "a\r\nb", "a\nb", true},    // line ends count
        {false, std::string("a\0b", 3), std::string("a\0c", 3), true}, // past a zero byte too
    };
    for (const Case& c : cases)
        EXPECT_EQ(hasUnsavedChanges(c.empty, [&] { return c.text; }, c.snapshot), c.expected)
            << c.text << "|" << c.snapshot;
}

// The text of an empty document is never fetched: fetching a large text
// only to find nothing to lose would cost seconds.
TEST(DocumentState, AnEmptyDocumentIsNotRead)
{
    bool fetched = false;
    EXPECT_FALSE(hasUnsavedChanges(true, [&] { fetched = true; return std::string(); }, "old"));
    EXPECT_FALSE(fetched);
}

TEST(DocumentState, UntitledMarkerIsWrittenOnlyIntoAnEmptyName)
{
    DocumentState state;
    EXPECT_TRUE(state.isUntitled());
    state.markUntitledIfUnnamed();
    EXPECT_EQ(state.nomFichier(), "Sans titre.txt");
    EXPECT_TRUE(state.isUntitled());

    state.setFile("/home/anne/lettre.txt", "/home/anne/lettre.txt", "/home/anne/lettre.txt");
    state.markUntitledIfUnnamed();
    EXPECT_EQ(state.nomFichier(), "/home/anne/lettre.txt");
    EXPECT_FALSE(state.isUntitled());

    state.startNew();
    EXPECT_EQ(state.nomFichier(), "");
    EXPECT_EQ(state.saveTarget(), "");
}

// New empties the snapshot: a new document that receives exactly the text
// last saved (a paste to start a copy) is a change to be asked about.
TEST(DocumentState, NewStartsFromAnEmptySnapshot)
{
    DocumentState state;
    state.setFile("/tmp/a.txt", "/tmp/a.txt", "/tmp/a.txt");
    state.setTexteEnregistre("hello");
    state.startNew();
    auto text = [](const char* t) { return [t] { return std::string(t); }; };
    EXPECT_TRUE(state.hasUnsavedChanges(false, text("hello")));
    EXPECT_FALSE(state.hasUnsavedChanges(true, text("")));
}

// Save writes exactly the file the document came from or went to last: no
// extension added to a file opened without one, no cut of a long path, the
// native name rather than its single-byte rendering.
TEST(DocumentState, SaveTargetIsTheFileItselfAndTitleItsRendering)
{
    DocumentState state;
    state.setFile("/home/anne/README", "/home/anne/README", "/home/anne/README");
    EXPECT_EQ(state.saveTarget(), "/home/anne/README");
    EXPECT_EQ(state.openedTitle(), "README - Scribane");

    // Save As "lettre" wrote lettre.txt: NomFichier keeps the chosen name.
    state.setFile("C:\\Docs\\lettre", "C:\\Docs\\lettre", "C:\\Docs\\lettre.txt");
    EXPECT_EQ(state.nomFichier(), "C:\\Docs\\lettre");
    EXPECT_EQ(state.saveTarget(), "C:\\Docs\\lettre.txt");
    EXPECT_EQ(state.openedTitle(), "lettre - Scribane");

    // A long path: NomFichier keeps its first 255 characters, the file stays
    // whole.
    const std::string longPath = "/home/" + std::string(251, 'd') + "/lettre.md";
    state.setFile(longPath, longPath, longPath);
    EXPECT_EQ(state.nomFichier(), longPath.substr(0, 255));
    EXPECT_EQ(state.saveTarget(), longPath);

    // A name the code page lacks: "?" in NomFichier, UTF-8 on disk.
    state.setFile("/tmp/?mega.txt", "/tmp/\xCE\xA9mega.txt", "/tmp/\xCE\xA9mega.txt");
    EXPECT_EQ(state.nomFichier(), "/tmp/?mega.txt");
    EXPECT_EQ(state.saveTarget(), "/tmp/\xCE\xA9mega.txt");
    EXPECT_EQ(state.chosenPath(), "/tmp/\xCE\xA9mega.txt");
}

TEST(DocumentState, SaveAsProposesTheNameOrTheStartOfTheText)
{
    const std::string text = "Cher ami,\r\nJe vous écris pour vous dire que";
    DocumentState state;
    EXPECT_EQ(state.saveAsProposal(text), text.substr(0, 30)) << "no name: the start of the text";
    EXPECT_EQ(state.saveAsProposal(""), "");
    EXPECT_EQ(state.saveAsProposal("court"), "court");

    state.markUntitledIfUnnamed();
    EXPECT_EQ(state.saveAsProposal(text), text.substr(0, 30));

    EXPECT_EQ(state.chosenPath(), "") << "an untitled document proposes single-byte text";

    state.setFile("/home/anne/lettre", "/home/anne/lettre", "/home/anne/lettre.txt");
    EXPECT_EQ(state.saveAsProposal(text), "/home/anne/lettre");
    EXPECT_EQ(state.chosenPath(), "/home/anne/lettre");
}
