#include "core/DocumentState.h"

#include <gtest/gtest.h>

#include <string>

using velmora::core::DocumentState;
using velmora::core::hasUnsavedChanges;

TEST(DocumentStateTest, UnsavedChangesNeedALineAndADifference)
{
    struct Case {
        int lineCount;
        std::string text;
        std::string snapshot;
        bool expected;
    };
    const Case cases[] = {
        {0, "", "", false},
        {0, "", "the old document", false}, // an empty document never asks, whatever was saved
        {1, "abc", "abc", false},
        {1, "abc", "", true},               // typed at a fresh start
        {1, "abc", "abcd", true},           // lengths count
        {1, "ABC", "abc", true},            // case counts
        {2, "a\r\nb", "a\nb", true},        // line ends count
        {1, std::string("a\0b", 3), std::string("a\0c", 3), true}, // past a zero byte too
    };
    for (const Case& c : cases)
        EXPECT_EQ(hasUnsavedChanges(c.lineCount, c.text, c.snapshot), c.expected) << c.text << "|" << c.snapshot;
}

TEST(DocumentStateTest, UntitledMarkerIsWrittenOnlyIntoAnEmptyName)
{
    DocumentState state;
    EXPECT_TRUE(state.isUntitled());
    state.markUntitledIfUnnamed();
    EXPECT_EQ(state.nomFichier(), "Sans titre.txt");
    EXPECT_TRUE(state.isUntitled());

    state.setNomFichier("/home/anne/lettre.txt");
    state.markUntitledIfUnnamed();
    EXPECT_EQ(state.nomFichier(), "/home/anne/lettre.txt");
    EXPECT_FALSE(state.isUntitled());

    state.clearNomFichier();
    EXPECT_EQ(state.nomFichier(), "");
}

// After New the snapshot still holds the earlier text: typing that very text
// again does not count as a change.
TEST(DocumentStateTest, SnapshotOutlivesNew)
{
    DocumentState state;
    state.setNomFichier("/tmp/a.txt");
    state.setTexteEnregistre("hello");
    state.clearNomFichier();
    EXPECT_FALSE(state.hasUnsavedChanges(1, "hello"));
    EXPECT_TRUE(state.hasUnsavedChanges(1, "hello!"));
    EXPECT_FALSE(state.hasUnsavedChanges(0, ""));
}

TEST(DocumentStateTest, SaveTargetAndTitle)
{
    DocumentState state;
    state.setNomFichier("C:\\Docs\\lettre");
    EXPECT_EQ(state.saveTarget(), "C:\\Docs\\lettre.txt");
    EXPECT_EQ(state.openedTitle(), "lettre - Scribane");

    // A long path keeps its first 255 characters; when the cut removed the
    // extension, the next save appends ".txt" to the shortened name.
    const std::string folder = "/home/" + std::string(251, 'd');
    state.setNomFichier(folder + "/lettre.md");
    EXPECT_EQ(state.nomFichier(), folder.substr(0, 255));
    EXPECT_EQ(state.saveTarget(), folder.substr(0, 255) + ".txt");
}

TEST(DocumentStateTest, SaveAsProposesTheNameOrTheStartOfTheText)
{
    const std::string text = "Cher ami,\r\nJe vous écris pour vous dire que";
    DocumentState state;
    EXPECT_EQ(state.saveAsProposal(text), text.substr(0, 30)) << "no name: the start of the text";
    EXPECT_EQ(state.saveAsProposal(""), "");
    EXPECT_EQ(state.saveAsProposal("court"), "court");

    state.markUntitledIfUnnamed();
    EXPECT_EQ(state.saveAsProposal(text), text.substr(0, 30));

    state.setNomFichier("/home/anne/lettre");
    EXPECT_EQ(state.saveAsProposal(text), "/home/anne/lettre");
}
