#include "core/DocumentState.h"

#include <gtest/gtest.h>

#include <string>

using velmora::core::DocumentState;
using velmora::core::hasUnsavedChanges;

// A snapshot as a plain copy beside the text: the document rules alone,
// whatever keeps the snapshot.
struct PlainSavedText : velmora::core::SavedText {
    std::string document;
    std::string saved;
    void take() override { saved = document; }
    void assign(std::string text) override { saved = std::move(text); }
    void takeWritten() override { saved = document; }
    std::string text() const override { return saved; }
    bool differs() const override { return document != saved; }
};

// An empty document is never compared: comparing a large text only to find
// nothing to lose would cost time, and an empty document has nothing to lose
// whatever was saved.
TEST(DocumentState, AnEmptyDocumentIsNotCompared)
{
    bool compared = false;
    EXPECT_FALSE(hasUnsavedChanges(true, [&] { compared = true; return true; }));
    EXPECT_FALSE(compared);
    EXPECT_TRUE(hasUnsavedChanges(false, [] { return true; }));
    EXPECT_FALSE(hasUnsavedChanges(false, [] { return false; }));
}

TEST(DocumentState, UntitledMarkerIsWrittenOnlyIntoAnEmptyName)
{
    PlainSavedText saved;
    DocumentState state(saved);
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
    PlainSavedText saved;
    DocumentState state(saved);
    state.setFile("/tmp/a.txt", "/tmp/a.txt", "/tmp/a.txt");
    saved.document = "hello";
    state.takeTexteEnregistre();
    EXPECT_FALSE(state.hasUnsavedChanges(false));
    state.startNew();
    EXPECT_TRUE(state.hasUnsavedChanges(false));
    EXPECT_FALSE(state.hasUnsavedChanges(true));
}

// Save writes exactly the file the document came from or went to last: no
// extension added to a file opened without one, no cut of a long path, the
// native name rather than its single-byte rendering.
TEST(DocumentState, SaveTargetIsTheFileItselfAndTitleItsRendering)
{
    PlainSavedText saved;
    DocumentState state(saved);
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
    PlainSavedText saved;
    DocumentState state(saved);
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
