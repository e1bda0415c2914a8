// Drafts of two windows sharing one draft folder, as two editors running at
// once do: each keeps its own, a live one's is never offered, a gone one's is
// offered and taken back, and a damaged one is refused whole and put aside.

#include "FileTestWindow.h"

#include "core/DraftFile.h"
#include "platform/io/FileIdentity.h"
#include "platform/text/CodePage.h"
#include "platform/widgets/TMemo.h"
#include "ui/DraftKeeper.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <memory>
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
    static std::vector<std::string> sorted(std::vector<std::string> names)
    {
        std::sort(names.begin(), names.end());
        return names;
    }
    // Waits until `window`'s draft is on disk, written in the background.
    static void waitForDraft(ui::TForm1& window, const std::string& draft)
    {
        QElapsedTimer clock;
        clock.start();
        while (!std::filesystem::exists(draft) && clock.elapsed() < 5000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        window.writer().finish();
        ASSERT_TRUE(std::filesystem::exists(draft)) << "no draft was written";
    }
};

// A second window stands for a second editor: its draft, written while it
// runs, is not offered while its run lives (its lock held); an end that
// cannot ask writes the draft and lets go of its lock file, and the draft is
// offered at once; Oui brings back its text and names as an unsaved
// document of that file, the snapshot the file on disk.
TEST_F(Drafts, EachRunKeepsItsOwnAndOnlyAGoneRunsIsOffered)
{
    test::writeFile(path("lettre.txt"), "sur le disque");
    ui::TForm1 other(nullptr, m_folder + "/");
    other.doCreate();
    ui::DraftKeeper theirs(other, folder());
    ui::DraftKeeper mine(*m_form, folder());
    ASSERT_NE(theirs.draftPath(), mine.draftPath());

    other.document().setFile(path("lettre.txt"), path("lettre.txt"), path("lettre.txt"));
    other.Memo1->setText(std::string("tap\xE9 \0ailleurs", 14));
    waitForDraft(other, theirs.draftPath());

    Person person;
    EXPECT_TRUE(person.watch([&] { mine.offerKept(); }).empty()) << "a live run's draft was offered";

    theirs.keepNow(); // the other run ends without a question
    const std::string gone = std::filesystem::path(theirs.draftPath()).stem().string();
    const std::string own = std::filesystem::path(mine.draftPath()).stem().string();
    EXPECT_EQ(files(folder()), sorted({gone + ".draft", own + ".lock"}))
        << "the ended run's lock file is left";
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
    // to nobody.
    EXPECT_EQ(files(folder()), (std::vector<std::string>{own + ".draft", own + ".lock"}));
    mine.discard();
    EXPECT_TRUE(files(folder()).empty()) << testing::PrintToString(files(folder()));
}

// Drafts of several gone runs (killed at once, with their lock files left,
// or ended unasked, without them): each start offers them newest first, one
// box at a time; Non puts one aside and says where, and the next is offered;
// Oui takes one, and those not offered yet are offered by the next editor
// started while this one runs, never held away from it.
TEST_F(Drafts, SeveralGoneRunsDraftsAreOfferedToEditorsStartedOneAfterTheOther)
{
    struct Start {
        std::vector<std::string> answers; // to each offer in turn
        std::vector<std::string> offered; // the documents named
        std::string taken;                // the text in the memo after
    };
    struct Case {
        const char* what;
        bool locksLeft;
        std::vector<std::string> drafts; // oldest first: document "N.txt", text "texte N"
        std::vector<Start> starts;
        std::vector<std::string> keptAside;
    };
    const std::vector<Case> cases = {
        {"two killed, both taken", true, {"a", "b"},
         {{{"&Oui"}, {"b.txt"}, "texte b"}, {{"&Oui"}, {"a.txt"}, "texte a"}, {{}, {}, ""}}, {}},
        {"three ended unasked", false, {"a", "b", "c"},
         {{{"&Non", "&Oui"}, {"c.txt", "b.txt"}, "texte b"}, {{"&Non"}, {"a.txt"}, ""}, {{}, {}, ""}},
         {"texte a", "texte c"}},
        {"three killed, all refused at once", true, {"a", "b", "c"},
         {{{"&Non", "&Non", "&Non"}, {"c.txt", "b.txt", "a.txt"}, ""}, {{}, {}, ""}},
         {"texte a", "texte b", "texte c"}},
    };
    const std::string kept = folder() + "Textes gard\xC3\xA9s/";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(folder());
        std::filesystem::create_directories(folder());
        std::time_t when = std::time(nullptr) - 100;
        for (const std::string& n : c.drafts) {
            const std::string stem = folder() + "10" + n + "-gone00";
            const std::string head = core::draftHead({n + ".txt", "/" + n, "/" + n + ".txt"}, 7);
            platform::ContentDigest checksum;
            checksum.add(head + "texte " + n);
            test::writeFile(stem + ".draft", head + "texte " + n + core::draftTail(checksum.value()));
            if (c.locksLeft)
                test::writeFile(stem + ".lock", "");
            const auto at = std::filesystem::file_time_type::clock::now() - std::chrono::seconds(100 - when % 100);
            std::filesystem::last_write_time(stem + ".draft", at);
            ++when;
        }
        // Every editor started stays running while the next starts.
        std::vector<std::unique_ptr<ui::TForm1>> windows;
        std::vector<std::unique_ptr<ui::DraftKeeper>> keepers;
        for (const Start& start : c.starts) {
            windows.push_back(std::make_unique<ui::TForm1>(nullptr, m_folder + "/"));
            windows.back()->doCreate();
            keepers.push_back(std::make_unique<ui::DraftKeeper>(*windows.back(), folder()));
            Person person;
            for (const std::string& answer : start.answers) {
                person.clicks(answer);
                if (answer == "&Non")
                    person.clicks("OK");
            }
            const std::vector<Seen> seen = person.watch([&] { keepers.back()->offerKept(); });
            std::vector<std::string> offered;
            for (const Seen& box : seen) {
                EXPECT_EQ(box.caption, "Scribane");
                const std::string prefix = "Le texte non enregistr\xE9 de ";
                if (box.text.rfind(prefix, 0) == 0) {
                    offered.push_back(box.text.substr(prefix.size(), 5));
                    continue;
                }
                // After Non: where the text went, a file that holds it.
                const std::string opening = "Le texte a \xE9t\xE9 gard\xE9 dans \xAB\xA0";
                ASSERT_EQ(box.text.rfind(opening, 0), 0u) << box.text;
                ASSERT_TRUE(box.text.ends_with("\xA0\xBB.")) << box.text;
                const std::string at =
                    platform::toUtf8(box.text.substr(opening.size(), box.text.size() - opening.size() - 3));
                EXPECT_EQ(std::filesystem::path(at).parent_path(), std::filesystem::path(kept).parent_path());
                EXPECT_EQ(test::readFile(at), "texte " + offered.back().substr(0, 1));
            }
            EXPECT_EQ(offered, start.offered);
            EXPECT_EQ(windows.back()->Memo1->text(), start.taken);
        }
        std::vector<std::string> aside;
        if (std::filesystem::exists(kept))
            for (const std::string& name : files(kept))
                aside.push_back(test::readFile(kept + name));
        std::sort(aside.begin(), aside.end());
        EXPECT_EQ(aside, c.keptAside);
        for (auto& keeper : keepers)
            keeper->discard();
        keepers.clear();
        windows.clear();
        // Nothing is left but what was put aside: no draft, no lock file.
        EXPECT_EQ(files(folder()), c.keptAside.empty() ? std::vector<std::string>{}
                                                       : std::vector<std::string>{"Textes gard\xC3\xA9s"});
    }
}

// A run that could not take its lock at the start (its folder missing then)
// takes it before its first draft: a live run's draft is never one without
// a lock, which an editor started meanwhile would take.
TEST_F(Drafts, ARunTakesItsLockBeforeItsFirstDraft)
{
    std::filesystem::remove_all(folder());
    ui::DraftKeeper mine(*m_form, folder());
    std::filesystem::create_directories(folder());
    m_form->Memo1->setText("tap\xE9 sans dossier");
    waitForDraft(*m_form, mine.draftPath());
    const std::string own = std::filesystem::path(mine.draftPath()).stem().string();
    EXPECT_EQ(files(folder()), sorted({own + ".draft", own + ".lock"}));
    ui::TForm1 other(nullptr, m_folder + "/");
    other.doCreate();
    ui::DraftKeeper theirs(other, folder());
    Person person;
    EXPECT_TRUE(person.watch([&] { theirs.offerKept(); }).empty()) << "a live run's draft was offered";
    theirs.discard();
    mine.discard();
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
    for (const std::string& damaged : {whole.substr(0, whole.size() - 3), head + "teXte" + whole.substr(head.size() + 5)}) {
        test::writeFile(folder() + "123-gone00.draft", damaged);
        ui::DraftKeeper mine(*m_form, folder());
        Person person;
        person.dismissesError();
        const std::vector<Seen> seen = person.watch([&] { mine.offerKept(); });
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_TRUE(m_form->Memo1->isEmpty());
        const std::string kept = folder() + "Textes gard\xC3\xA9s";
        ASSERT_EQ(files(kept).size(), 1u);
        EXPECT_EQ(seen[0].text, "Un texte gard\xE9 lors d'un arr\xEAt impr\xE9vu est endommag\xE9 et ne peut pas "
                                "\xEAtre repris. Il a \xE9t\xE9 gard\xE9 tel quel dans \xAB\xA0" +
                                    platform::fromUtf8(kept + "/" + files(kept)[0]) + "\xA0\xBB.");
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
