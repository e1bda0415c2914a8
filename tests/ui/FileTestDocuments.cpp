// Document files on disk through the file commands: what loading and saving
// do to the bytes, what a failed read or write leaves behind, links, large
// files and files too large for the memo.

#include "FileTestWindow.h"

#include "platform/edit/LineEnds.h"
#include "platform/io/FileErrors.h"
#include "platform/widgets/MessageBoxes.h"
#include "platform/widgets/TMemo.h"
#include "platform/widgets/TOpenDialog.h"
#include "platform/widgets/qt/EditView.h"
#include "tests/support/CancelsTheProgress.h"
#include "tests/support/OtherUser.h"
#include "tests/support/ScratchFolder.h"
#include "ui/DocumentFiles.h"

#include <QElapsedTimer>
#include <QPushButton>
#include <QTimer>
#include <QScrollBar>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using namespace velmora;
using velmora::test::DocumentView;
using velmora::test::fileExists;
using velmora::test::Person;
using velmora::test::readFile;
using velmora::test::Seen;
using velmora::test::writeFile;
namespace fs = std::filesystem;
using namespace std::string_literals;

namespace {

using Kind = Seen::Kind;

platform::EditView& editOf(platform::TMemo& memo) { return *qobject_cast<platform::EditView*>(memo.widget()); }

// The error box's text, built as the box builds it.
std::string errorText(const std::string& message) { return platform::errorBoxText(message); }

std::vector<std::string> folderEntries(const std::string& folder)
{
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

class DocumentFiles : public test::FileWindow {
protected:
    // Opens `name` and saves it again with Save.
    void openAndSave(const std::string& name)
    {
        openFile(name);
        Person person;
        EXPECT_TRUE(person.watch([&] { choose(m_form->Enregistrer1); }).empty());
    }
};

// Each CR LF, lone CR and lone LF is one CR LF once loaded, and Save writes
// exactly that: nothing added at the end, other bytes as they were.
TEST_F(DocumentFiles, LineEndsBecomeCrLf)
{
    struct Case {
        const char* name;
        std::string file;
        std::string loaded;
    };
    const Case cases[] = {
        {"lone CR", "un\rdeux\r", "un\r\ndeux\r\n"},
        {"lone LF", "un\ndeux\n", "un\r\ndeux\r\n"},
        {"CR LF", "un\r\ndeux\r\n", "un\r\ndeux\r\n"},
        {"mixed", "a\r\r\nb\n\rc\n\nd", "a\r\n\r\nb\r\n\r\nc\r\n\r\nd"},
        {"LF CR is two", "\n\r", "\r\n\r\n"},
        {"no break at the end", "fin", "fin"},
        {"only breaks", "\r\n\r", "\r\n\r\n"},
        {"empty", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(path("doc.txt"), c.file);
        m_form->Memo1->clear();
        openAndSave("doc.txt");
        EXPECT_EQ(m_form->Memo1->text(), c.loaded);
        EXPECT_EQ(m_form->document().texteEnregistre(), c.loaded);
        EXPECT_EQ(readFile(path("doc.txt")), c.loaded);
    }
}

// Every byte value comes back unchanged, zero bytes included (shown as a
// visible mark, not cut off), and the snapshot is the memo's own text.
TEST_F(DocumentFiles, EveryByteValueRoundTrips)
{
    std::string bytes;
    for (int b = 0; b < 256; ++b) {
        if (b != '\r' && b != '\n')
            bytes += static_cast<char>(b);
    }
    bytes += "\r\nz\0\0\r\n\0"s;
    writeFile(path("octets.txt"), bytes);
    openAndSave("octets.txt");
    EXPECT_EQ(readFile(path("octets.txt")), bytes);
    EXPECT_EQ(m_form->Memo1->text(), bytes);
    EXPECT_EQ(m_form->document().texteEnregistre(), bytes);
    const std::string shown = m_form->Memo1->text();
    EXPECT_EQ(std::count_if(shown.begin(), shown.end(),
                            [](char c) { return platform::edit::displayedCharacter(static_cast<unsigned char>(c)) == u'\u2400'; }),
              4);
}

// A file that cannot be read changes nothing: not the text, not the name,
// the snapshot or the title. The name typed in the dialog is kept for the
// next Open.
TEST_F(DocumentFiles, AFailedOpenChangesNothing)
{
    type("Texte");
    m_form->document().setFile(path("avant.txt"), path("avant.txt"), path("avant.txt"));
    m_form->document().setTexteEnregistre("Texte");
    const DocumentView before = view();

    Person person;
    person.opens(path("absent.txt")).dismissesError();
    const std::vector<Seen> seen = person.watch([&] { choose(m_form->Ovrire1); });
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[1].caption, "Scribane");
    EXPECT_TRUE(seen[1].icon);
    EXPECT_EQ(seen[1].text, "Cannot open file \"" + path("absent.txt") + "\". No such file or directory.");
    EXPECT_EQ(view(), before);
    EXPECT_EQ(m_form->OpenDialog1->fileName(), path("absent.txt"));
}

// A folder, a file the person may not read, or what is not a regular file
// (a named pipe with or without a writer, a device) gets a clear error at
// once, and the memo keeps its text. (The open dialog itself steps into a
// folder typed in its field, so the load is asked directly.)
TEST_F(DocumentFiles, AFolderOrAnUnreadableFileIsRefused)
{
    struct Case {
        const char* name;
        std::string path;
        std::string reason;
    };
    ASSERT_TRUE(QDir().mkdir(QString::fromStdString(path("dossier"))));
    writeFile(path("secret.txt"), "secret");
    ::chmod(path("secret.txt").c_str(), 0);
    writeFile(path("fichier"), "");
    ASSERT_EQ(::mkfifo(path("tube").c_str(), 0600), 0);
    ASSERT_EQ(::mkfifo(path("tube-ouvert").c_str(), 0600), 0);
    // A writer that holds the pipe open and never writes.
    const int writer = ::open(path("tube-ouvert").c_str(), O_RDWR | O_NONBLOCK);
    ASSERT_GE(writer, 0);
    const std::string notRegular(platform::notRegularFileReason);
    std::vector<Case> cases = {
        {"folder", path("dossier"), platform::systemReason(EISDIR)},
        {"below a file", path("fichier/doc.txt"), platform::systemReason(ENOTDIR)},
        {"named pipe without a writer", path("tube"), notRegular},
        {"named pipe with a silent writer", path("tube-ouvert"), notRegular},
        {"device", "/dev/zero", notRegular},
    };

    type("Gard\xE9");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            ui::loadDocument(*m_form->Memo1, c.path);
            ADD_FAILURE() << "loaded";
        } catch (const platform::FileOpenError& e) {
            EXPECT_EQ(e.message(), "Cannot open file \"" + c.path + "\". " + c.reason);
        }
        EXPECT_EQ(m_form->Memo1->text(), "Gard\xE9");
    }
    ::close(writer);

    // The superuser reads whatever the permissions say: the file the person
    // may not read is tried by another user, in a child process (0: refused
    // as it should be, the memo untouched).
    const std::string secret = path("secret.txt");
    ::chmod(m_folder.c_str(), 0755);
    const int refused = velmora::test::inChild(
        [&] {
            try {
                ui::loadDocument(*m_form->Memo1, secret);
                return 1;
            } catch (const platform::FileOpenError& e) {
                const bool right = e.message() == "Cannot open file \"" + secret + "\". " +
                                                       platform::systemReason(EACCES);
                return right && m_form->Memo1->text() == "Gard\xE9" ? 0 : 2;
            }
        },
        true);
    EXPECT_EQ(refused, 0) << "1: loaded, 2: another message or text";
}

// The kernel's files report no size: they are read without waiting, what
// they hold now. /proc/kmsg (the superuser's) holds what the kernel logged
// and then waits for more; its load ends where the waiting would begin.
TEST_F(DocumentFiles, FilesThatReportNoSizeLoadWithoutWaiting)
{
    struct Case {
        const char* path;
        const char* starts; // nullptr: any text, also none
    };
    std::vector<Case> cases = {{"/proc/cpuinfo", "processor"}, {"/proc/self/status", "Name:"}};
    if (::access("/proc/kmsg", R_OK) == 0)
        cases.push_back({"/proc/kmsg", nullptr});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // Twice for kmsg: the second load finds nothing left to read.
        for (int time = 0; time < 2; ++time) {
            Person person;
            person.opens(c.path).watch([&] { choose(m_form->Ovrire1); });
            EXPECT_EQ(m_form->document().nomFichier(), c.path);
            if (c.starts) {
                EXPECT_EQ(m_form->Memo1->text().rfind(c.starts, 0), 0u);
                EXPECT_NE(m_form->Memo1->text().find("\r\n"), std::string::npos);
            }
        }
    }
}

// A write that fails keeps the earlier file whole and leaves no temporary
// file behind; the command reports the failure and changes neither the name
// nor the snapshot, so the document still counts as modified.
class FailedSaves : public DocumentFiles {
protected:
    // Opens `file` (holding "Ancien texte") and types `replacement`.
    void prepare(const std::string& file, const std::string& replacement)
    {
        openFile(file);
        ASSERT_EQ(m_form->Memo1->text(), "Ancien texte");
        type(replacement);
        m_before = view();
    }

    void expectEarlierFileWhole(const std::string& folder, const std::string& file)
    {
        EXPECT_EQ(readFile(file), "Ancien texte");
        EXPECT_EQ(folderEntries(folder), std::vector<std::string>{"doc.txt"});
        EXPECT_EQ(view(), m_before);
    }

    DocumentView m_before;
};

TEST_F(FailedSaves, AReadOnlyFolderKeepsTheEarlierFile)
{
    const std::string folder = path("lecture");
    const std::string file = folder + "/doc.txt";
    velmora::test::ScratchMount scratch(folder, "size=1m");
    int reason = EACCES;
    if (scratch.mounted()) {
        writeFile(file, "Ancien texte");
        ASSERT_TRUE(scratch.remountReadOnly());
        reason = EROFS;
    } else {
        writeFile(file, "Ancien texte");
        ::chmod(folder.c_str(), 0555);
        if (::access(folder.c_str(), W_OK) == 0)
            GTEST_SKIP() << "cannot make a folder read-only here";
    }
    prepare("lecture/doc.txt", "Nouveau texte");

    Person person;
    person.dismissesError();
    const std::vector<Seen> seen = person.watch([&] { choose(m_form->Enregistrer1); });
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].text, errorText("Cannot create file \"" + file + "\". " + platform::systemReason(reason)));
    expectEarlierFileWhole(folder, file);
    ::chmod(folder.c_str(), 0755);
}

TEST_F(FailedSaves, AFullDiskKeepsTheEarlierFile)
{
    const std::string folder = path("plein");
    const std::string file = folder + "/doc.txt";
    velmora::test::ScratchMount scratch(folder, "size=64k");
    if (!scratch.mounted())
        GTEST_SKIP() << "mounting a small file system needs the privilege to";
    writeFile(file, "Ancien texte");
    std::string large;
    while (large.size() < 256 * 1024)
        large += "Bien plus que ce que le disque peut encore prendre.\r\n";
    prepare("plein/doc.txt", large);

    Person person;
    person.dismissesError();
    const std::vector<Seen> seen = person.watch([&] { choose(m_form->Enregistrer1); });
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].text, "Stream write error.");
    expectEarlierFileWhole(folder, file);

    // The failed save inside New keeps the text; inside the close request it
    // keeps the window open; inside Open it shows no open dialog.
    person.clicks("&Yes").dismissesError();
    person.watch([&] { choose(m_form->nouveau1); });
    expectEarlierFileWhole(folder, file);
    person.clicks("&Yes").dismissesError();
    EXPECT_EQ(person.watch([&] { choose(m_form->Ovrire1); }).size(), 2u);
    expectEarlierFileWhole(folder, file);
    person.clicks("&Yes").dismissesError();
    person.watch([&] { closeBox(); });
    EXPECT_TRUE(windowOpen());
    expectEarlierFileWhole(folder, file);
}

// Saving a document opened through a symbolic link writes the file the link
// names: the link stays a link, and the file keeps its permissions.
TEST_F(DocumentFiles, SavingThroughALinkWritesItsTarget)
{
    ASSERT_TRUE(QDir().mkdir(QString::fromStdString(path("vrai"))));
    writeFile(path("vrai/cible.txt"), "Avant");
    ::chmod(path("vrai/cible.txt").c_str(), 0640);
    fs::create_symlink("vrai/cible.txt", path("lien.txt"));

    openFile("lien.txt");
    type("Apr\xE8s");
    Person person;
    person.watch([&] { choose(m_form->Enregistrer1); });

    EXPECT_TRUE(fs::is_symlink(path("lien.txt")));
    EXPECT_EQ(readFile(path("vrai/cible.txt")), "Apr\xE8s");
    EXPECT_EQ(fs::status(path("vrai/cible.txt")).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(folderEntries(path("vrai")), std::vector<std::string>{"cible.txt"});
}

// A large file is read and its line ends made uniform in steps, and ends
// exactly as a load in one piece would: the same text, caret at the start,
// view at the top, nothing to undo. A line break sits where a step of 4 MB
// ends (at 8 MB), so a step that cut a CR from its LF would show as one
// break too many.
TEST_F(DocumentFiles, ALargeFileLoadsInStepsToTheSameEnd)
{
    const std::string line = "Une ligne de texte ordinaire, \xE9t\xE9 comme hiver, avec un z\xE9ro \0 dedans.\r\n"s;
    std::string file;
    while (file.size() < 12u << 20)
        file += line;
    for (std::size_t boundary : {std::size_t{1} << 20, std::size_t{8} << 20}) {
        file[boundary - 1] = '\r';
        file[boundary] = '\n';
    }
    writeFile(path("grand.txt"), file);
    const std::string expected = platform::edit::normalizeLineEnds(file);

    auto& edit = editOf(*m_form->Memo1);
    // A saved document with a selection before the load.
    m_form->Memo1->setText("avant\r\n");
    m_form->document().setTexteEnregistre("avant\r\n");
    m_form->Memo1->selectAll();
    Person person;
    person.opens(path("grand.txt"));
    person.watch([&] { choose(m_form->Ovrire1); });

    EXPECT_TRUE(m_form->Memo1->text() == expected);
    EXPECT_TRUE(m_form->document().texteEnregistre() == expected);
    EXPECT_EQ(edit.model().textLines().count(), static_cast<std::size_t>(std::count(expected.begin(), expected.end(), '\n')) + 1);
    EXPECT_EQ(edit.model().caret(), 0u);
    EXPECT_FALSE(edit.model().hasSelection());
    EXPECT_EQ(edit.verticalScrollBar()->value(), 0);
    EXPECT_FALSE(edit.model().canUndo());
    EXPECT_EQ(m_form->caption(), "grand.txt - Scribane");
}

// Sets the progress box's delay for one test.
struct ProgressDelay {
    explicit ProgressDelay(std::chrono::milliseconds delay) { ui::setProgressDelay(delay); }
    ~ProgressDelay() { ui::setProgressDelay(ui::defaultProgressDelay); }
};


std::string largeFile()
{
    const std::string line = "Une ligne de texte ordinaire pour un grand fichier.\r\n";
    std::string file;
    while (file.size() < 12u << 20)
        file += line;
    return file;
}

// A load that runs past the delay shows its box; "Annuler" in it ends the
// load, and the document stays as it was before Open: its text, name,
// snapshot and title.
TEST_F(DocumentFiles, CancellingALongLoadKeepsTheDocumentAsItWas)
{
    writeFile(path("grand.txt"), largeFile());
    writeFile(path("ancien.txt"), "avant\r\n");
    openFile("ancien.txt");
    const DocumentView before = view();
    ASSERT_EQ(before.text, "avant\r\n");

    const ProgressDelay shownAtOnce(std::chrono::milliseconds(0));
    test::CancelsTheProgress cancel;
    Person person;
    person.opens(path("grand.txt"));
    person.watch([&] { choose(m_form->Ovrire1); });
    EXPECT_TRUE(person.sawProgress());
    EXPECT_TRUE(cancel.pressed);
    EXPECT_EQ(view(), before);
    EXPECT_TRUE(person.seen().size() == 1) << "a box came after the cancel";
}

// A load that ends before the delay never shows the box.
TEST_F(DocumentFiles, AQuickLoadShowsNoProgressBox)
{
    writeFile(path("grand.txt"), largeFile());
    const ProgressDelay never(std::chrono::hours(1));
    Person person;
    person.opens(path("grand.txt"));
    person.watch([&] { choose(m_form->Ovrire1); });
    EXPECT_FALSE(person.sawProgress());
    EXPECT_EQ(m_form->Memo1->text().size(), largeFile().size());
}

// A file larger than the memo can hold is refused before it is read, with
// the memo's own message, and nothing on screen changes.
TEST_F(DocumentFiles, AFileTooLargeForTheMemoIsRefusedAtOnce)
{
    const std::string huge = path("immense.txt");
    {
        writeFile(huge, "");
        ASSERT_EQ(::truncate(huge.c_str(), static_cast<off_t>(platform::TMemo::capacity) + 1), 0);
    }
    type("Gard\xE9");
    const DocumentView before = [&] {
        DocumentView v = view();
        v.nomFichier = "Sans titre.txt";
        return v;
    }();

    QElapsedTimer clock;
    clock.start();
    Person person;
    person.clicks("&No").opens(huge).dismissesError();
    const std::vector<Seen> seen = person.watch([&] { choose(m_form->Ovrire1); });
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[2].text, "Text exceeds memo capacity.");
    EXPECT_LT(clock.elapsed(), 3000);
    EXPECT_EQ(view(), before);
}

} // namespace
