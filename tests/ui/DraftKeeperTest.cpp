// Drafts of two windows sharing one draft folder, as two editors running at
// once do: each keeps its own, a live one's is never offered, a gone one's is
// offered and taken back, and a damaged one is refused whole and put aside.

#include "FileTestWindow.h"

#include "core/DraftFile.h"
#include "platform/io/FileIdentity.h"
#include "platform/widgets/TMemo.h"
#include "ui/DraftKeeper.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <filesystem>
#include <optional>

using namespace velmora;
using test::DocumentView;
using test::Person;
using test::Seen;

namespace {

class Drafts : public test::FileWindow {
protected:
    std::string folder() const { return path("drafts/"); }
    void SetUp() override
    {
        test::FileWindow::SetUp();
        std::filesystem::create_directories(folder());
    }
    std::vector<std::string> files(const std::string& under) const
    {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(under))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
};

// A second window stands for a second editor: its draft, kept at an end
// that could not ask, is not offered while its run lives (its lock held),
// and is offered once the run is gone; Oui brings back its text and names
// as an unsaved document of that file, the snapshot the file on disk.
TEST_F(Drafts, EachRunKeepsItsOwnAndOnlyAGoneRunsIsOffered)
{
    test::writeFile(path("lettre.txt"), "sur le disque");
    ui::TForm1 other(nullptr, m_folder + "/");
    other.doCreate();
    std::optional<ui::DraftKeeper> theirs;
    theirs.emplace(other, folder());
    ui::DraftKeeper mine(*m_form, folder());
    ASSERT_NE(theirs->draftPath(), mine.draftPath());

    other.document().setFile(path("lettre.txt"), path("lettre.txt"), path("lettre.txt"));
    other.Memo1->setText(std::string("tap\xE9 \0ailleurs", 14));
    theirs->keepNow();
    ASSERT_TRUE(std::filesystem::exists(theirs->draftPath()));

    Person person;
    EXPECT_TRUE(person.watch([&] { mine.offerKept(); }).empty()) << "a live run's draft was offered";

    theirs.reset(); // the other run ends without going through its loop
    person.clicks("&Oui");
    const std::vector<Seen> seen = person.watch([&] { mine.offerKept(); });
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].caption, "Scribane");
    EXPECT_EQ(seen[0].text, "Le texte non enregistr\xE9 de " + path("lettre.txt") +
                                " a \xE9t\xE9 gard\xE9 lors d'un arr\xEAt impr\xE9vu. Voulez-vous le reprendre ?");
    EXPECT_EQ(seen[0].buttons, (std::vector<std::string>{"&Oui", "&Non"}));
    EXPECT_EQ(view(), (DocumentView{path("lettre.txt"), "sur le disque", "lettre.txt - Scribane",
                                    std::string("tap\xE9 \0ailleurs", 14)}));
    EXPECT_TRUE(m_form->hasUnsavedChanges());
    // The draft taken back is this run's own now, beside its lock: offered
    // to nobody, and the gone run's lock is gone too.
    const std::string own = std::filesystem::path(mine.draftPath()).stem().string();
    EXPECT_EQ(files(folder()), (std::vector<std::string>{own + ".draft", own + ".lock"}));
    mine.discard();
    EXPECT_TRUE(files(folder()).empty()) << testing::PrintToString(files(folder()));
}

// A draft cut short, or one whose text was changed, is refused whole: the
// box says where it went, the memo stays empty, and the file is kept aside
// byte for byte.
TEST_F(Drafts, ADamagedDraftIsRefusedAndKeptAside)
{
    const std::string head = core::draftHead({"a.txt", "/a", "/a.txt"}, 5);
    platform::ContentDigest checksum;
    checksum.add(head + "texte");
    const std::string whole = head + "texte" + core::draftTail(checksum.value());
    for (const std::string damaged : {whole.substr(0, whole.size() - 3), head + "teXte" + whole.substr(head.size() + 5)}) {
        test::writeFile(folder() + "123-gone00.draft", damaged);
        ui::DraftKeeper mine(*m_form, folder());
        Person person;
        person.dismissesError();
        const std::vector<Seen> seen = person.watch([&] { mine.offerKept(); });
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_EQ(seen[0].text.rfind("Un texte gard\xE9 lors d'un arr\xEAt impr\xE9vu est endommag\xE9", 0), 0u)
            << seen[0].text;
        EXPECT_TRUE(m_form->Memo1->isEmpty());
        const std::string kept = folder() + "Textes gard\xC3\xA9s";
        ASSERT_EQ(files(kept).size(), 1u);
        EXPECT_TRUE(test::readFile(kept + "/" + files(kept)[0]) == damaged);
        std::filesystem::remove_all(kept);
        mine.discard();
    }
}

// A save chosen while the draft is being written goes ahead of it; once the
// save leaves nothing to lose, no draft is left, and a later change brings
// a draft again. Catches a draft written over after the save, or left
// behind by the draft that gave way.
TEST_F(Drafts, ASaveGoesAheadOfTheDraftAndTheDraftGoes)
{
    test::writeFile(path("grand.txt"), "ancien");
    openFile("grand.txt");
    ui::DraftKeeper mine(*m_form, folder());
    std::string text;
    while (text.size() < (std::size_t{16} << 20))
        text += "une ligne de plus pour le brouillon\r\n";
    m_form->Memo1->setText(text);
    // The quiet time passes; the draft starts, and Save comes at once.
    QElapsedTimer clock;
    clock.start();
    while (!m_form->writer().busy() && clock.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    ASSERT_TRUE(m_form->writer().busy()) << "no draft was started";
    choose(m_form->Enregistrer1);
    EXPECT_TRUE(test::readFile(path("grand.txt")) == text);
    m_form->writer().finish();
    EXPECT_FALSE(std::filesystem::exists(mine.draftPath()));

    m_form->Memo1->setText("encore");
    clock.restart();
    while (!std::filesystem::exists(mine.draftPath()) && clock.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    m_form->writer().finish();
    EXPECT_TRUE(std::filesystem::exists(mine.draftPath()));
    mine.discard();
}

} // namespace
