#include "core/DocumentState.h"

#include <gtest/gtest.h>

#include <string>

using velmora::core::DocumentState;
using velmora::core::hasUnsavedChanges;

TEST(DocumentStateTest, UnsavedChangesNeedALineAndADifference)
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
TEST(DocumentStateTest, AnEmptyDocumentIsNotRead)
{
    bool fetched = false;
    EXPECT_FALSE(hasUnsavedChanges(true, [&] { fetched = true; return std::string(); }, "old"));
    EXPECT_FALSE(fetched);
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
    auto text = [](const char* t) { return [t] { return std::string(t); }; };
    EXPECT_FALSE(state.hasUnsavedChanges(false, text("hello")));
    EXPECT_TRUE(state.hasUnsavedChanges(false, text("hello!")));
    EXPECT_FALSE(state.hasUnsavedChanges(true, text("")));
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
