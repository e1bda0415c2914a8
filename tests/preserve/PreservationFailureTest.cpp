// Preservation files that cannot be read, and preservation files that cannot
// be written. A file that cannot be read fails the main window's
// construction with the reader's message and is left exactly as it was; a
// file that cannot be written fails the end of the run after the window is
// hidden and leaves the earlier file whole.

#include "platform/base/Error.h"
#include "platform/io/FileErrors.h"
#include "preserve/FailureKind.h"
#include "tests/preserve/PreserveTestSupport.h"
#include "tests/support/Files.h"
#include "tests/support/OtherUser.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/StreamBytes.h"
#include "ui/BuiltInLayouts.h"

#include <QApplication>
#include <QWidget>

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <filesystem>
#include <functional>

using namespace velmora;
using namespace velmora::preserve::test;
using velmora::test::str;

namespace {

// The file a quiet first run writes, the base of every damaged file below.
const std::string& writtenFile()
{
    static const std::string bytes = [] {
        ProgramFolderForTest folder;
        quietRun(folder.path());
        return velmora::test::readFile(folder.preservationFile());
    }();
    return bytes;
}

std::string entryName(const std::string& name) { return str(name); }

// Where the first record of `className` named `name` starts.
std::size_t recordStart(const std::string& bytes, const std::string& className, const std::string& name)
{
    std::size_t at = bytes.find(str(className) + str(name));
    EXPECT_NE(at, std::string::npos) << "no record " << className << " " << name;
    return at;
}

// The written file with Memo1's record taken out and put in again where
// `at` says in what is left.
std::string withMemo1MovedTo(const std::function<std::size_t(const std::string&)>& at)
{
    std::string bytes = writtenFile();
    const std::size_t start = recordStart(bytes, "TMemo", "Memo1");
    const std::size_t end = recordStart(bytes, "TMemo", "Memo2");
    const std::string memo = bytes.substr(start, end - start);
    bytes.erase(start, end - start);
    return bytes.insert(at(bytes), memo);
}

struct DamagedFile {
    const char* what;
    std::function<std::string()> bytes;
    std::string message;
};

void PrintTo(const DamagedFile& file, std::ostream* out) { *out << file.what; }

const DamagedFile damagedFiles[] = {
    // corrupt values
    {"a text where the font height goes",
     [] {
         return replacedOnce(writtenFile(), entryName("Font.Height") + "\x02\xF5", entryName("Font.Height") + "\x06\x01x");
     },
     "Error reading Form1.Font.Height: Invalid property value"},
    {"a dock-drop handler the window lacks",
     [] { return replacedOnce(writtenFile(), str("FormDockDrop"), str("FormDockDrip")); },
     "Error reading Form1.OnDockDrop: Invalid property value"},
    // A handler of the table whose parameters do not fit the event is
    // refused like an unknown one: it would be called with the wrong
    // arguments.
    {"a menu entry's click naming the close-request handler",
     [] {
         return replacedOnce(writtenFile(), entryName("OnClick") + "\x07" + str("nouveau1Click"),
                             entryName("OnClick") + "\x07" + str("FormCloseQuery"));
     },
     "Error reading nouveau1.OnClick: Invalid property value"},
    {"the memo's drop event naming the dock-drop handler",
     [] { return replacedOnce(writtenFile(), str("Memo1DragDrop"), str("FormDockDrop")); },
     "Error reading Memo1.OnDragDrop: Invalid property value"},
    {"an icon blob that is no icon",
     [] {
         std::string bytes = writtenFile();
         std::size_t blob = bytes.find(entryName("Icon.Data") + "\x0A");
         EXPECT_NE(blob, std::string::npos);
         bytes[blob + 10 + 1 + 4 + 2] = '\x02'; // The image type: 2 is a cursor.
         return bytes;
     },
     "Error reading Form1.Icon.Data: Icon image is not valid"},
    {"a property the window does not have",
     [] { return replacedOnce(writtenFile(), entryName("ParentBiDiMode"), entryName("ParentBiDiModx")); },
     "Error reading Form1.ParentBiDiModx: Property ParentBiDiModx does not exist"},
    // cut off
    {"cut inside the caption's value",
     [] { return writtenFile().substr(0, writtenFile().find(entryName("Caption")) + 1 + 7 + 2 + 5); },
     "Error reading Form1.Caption: Stream read error"},
    {"cut inside a record head",
     [] { return writtenFile().substr(0, recordStart(writtenFile(), "TMemo", "Memo2") + 4); },
     "Stream read error"},
    {"the last end byte missing", [] { return writtenFile().substr(0, writtenFile().size() - 1); }, "Stream read error"},
    {"an empty file", [] { return std::string(); }, "Stream read error"},
    // foreign
    {"a text document", [] { return std::string("Bonjour\r\n"); }, "Invalid stream format"},
    {"another window's layout", [] { return velmora::ui::builtInLayoutStream("TOKBOTTOMDLG").value(); },
     "Class TLabel not found"},
    {"a component class the window does not declare",
     [] {
         std::string bytes = writtenFile();
         return bytes.substr(0, bytes.size() - 1) + str("TButton") + str("Button1") +
                std::string(3, '\0');
     },
     "Class TButton not found"},
    {"two components of one name",
     [] {
         std::string bytes = writtenFile();
         std::size_t start = recordStart(bytes, "TMemo", "Memo2");
         std::size_t next = recordStart(bytes, "TMainMenu", "MainMenu1");
         return bytes.substr(0, next) + bytes.substr(start, next - start) + bytes.substr(next);
     },
     "A component named Memo2 already exists"},
    {"a component name that is no identifier",
     [] { return replacedOnce(writtenFile(), str("TMemo") + str("Memo2"), str("TMemo") + str("2Memo")); },
     "''2Memo'' is not a valid component name"},
    // Read without complaint, but the window's handlers would find no edit
    // control to work on.
    {"the window's record alone",
     [] { return std::string("TPF0") + str("TForm1") + str("Form1") + std::string(2, '\0'); },
     "The preservation file has no component Memo1 of class TMemo"},
    // A control's record inside the menu's or the timer's: no control of the
    // window, so the file written at the end would lack it.
    {"the edit control inside the menu",
     [] { return withMemo1MovedTo([](const std::string& rest) { return recordStart(rest, "TMenuItem", "Fichier1"); }); },
     "Cannot place Memo1 inside MainMenu1"},
    {"an undeclared edit control inside the timer",
     [] {
         std::string bytes = writtenFile();
         return bytes.insert(bytes.size() - 2, str("TMemo") + str("Extra") + std::string(2, '\0'));
     },
     "Cannot place Extra inside Timer1"},
    // The edit control inside the hidden one: the window would show no edit
    // area, and be written back so.
    {"the edit control inside the hidden one",
     [] {
         // Memo2's children end just before the menu's record.
         return withMemo1MovedTo([](const std::string& rest) { return recordStart(rest, "TMainMenu", "MainMenu1") - 1; });
     },
     "Cannot place Memo1 inside Memo2"},
    // References of the wrong class: the window would lose its menu bar, or
    // the entry, in this run and in every file written after it.
    {"the menu naming the edit control",
     [] { return replacedOnce(writtenFile(), entryName("Menu") + "\x07\x09MainMenu1", entryName("Menu") + "\x07\x05Memo1"); },
     "Error reading Form1.Menu: Invalid property value"},
    {"the window menu naming the edit control",
     [] { return replacedOnce(writtenFile(), entryName("WindowMenu") + "\x07\x07Ovrire1", entryName("WindowMenu") + "\x07\x05Memo1"); },
     "Error reading Form1.WindowMenu: Invalid property value"},
    {"the active control naming the menu",
     [] { return replacedOnce(writtenFile(), entryName("ActiveControl") + "\x07\x05Memo1", entryName("ActiveControl") + "\x07\x09MainMenu1"); },
     "Error reading Form1.ActiveControl: Invalid property value"},
};

class DamagedPreservationFile : public ::testing::TestWithParam<DamagedFile> {};

bool anyWindowVisible()
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->isVisible())
            return true;
    }
    return false;
}

} // namespace

// The construction fails with the reader's own words, before any window is
// shown, and the file stays as it was for a person to look at.
TEST_P(DamagedPreservationFile, FailsTheStartAndStaysAsItIs)
{
    const DamagedFile& damaged = GetParam();
    ProgramFolderForTest folder;
    const std::string bytes = damaged.bytes();
    velmora::test::writeFile(folder.preservationFile(), bytes);

    std::string message;
    try {
        ui::TForm1 form(nullptr, folder.path());
        ADD_FAILURE() << "the window was built from " << damaged.what;
    } catch (const platform::Error& error) {
        message = error.message();
        // The fatal box tells what sort of failure it is, and for a damaged
        // stream how far into the file it was found.
        preserve::FailureKind failure = preserve::describeFailure(error);
        EXPECT_NE(failure.kind.find("preservation file"), std::string::npos) << failure.kind;
        if (failure.offset)
            EXPECT_LE(*failure.offset, bytes.size());
        else
            EXPECT_NE(message.find("The preservation file has"), std::string::npos) << "no offset for " << message;
    }
    EXPECT_EQ(message, damaged.message);
    EXPECT_FALSE(anyWindowVisible());
    EXPECT_EQ(velmora::test::readFile(folder.preservationFile()), bytes);
    EXPECT_EQ(folder.preserveFolderNames(), std::vector<std::string>{"TForm1.sav"});
}

INSTANTIATE_TEST_SUITE_P(Table, DamagedPreservationFile, ::testing::ValuesIn(damagedFiles),
                         [](const ::testing::TestParamInfo<DamagedFile>& info) {
                             std::string name;
                             for (const char* c = info.param.what; *c; ++c)
                                 name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                             return name;
                         });

// The failure of a damaged value points at the start of its entry, and the
// box names it a file that cannot be read; an unknown class has a kind
// of its own.
TEST(DamagedPreservationFileKind, TellsTheKindAndWhereTheFailureWasFound)
{
    const std::string from = entryName("Font.Height") + "\x02\xF5";
    const std::string bytes = replacedOnce(writtenFile(), from, entryName("Font.Height") + "\x06\x01x");
    struct Case {
        const char* what;
        std::string bytes;
        std::string kind;
        std::optional<std::uint64_t> offset;
    } cases[] = {
        {"a text where the font height goes", bytes,
         "The preservation file cannot be read: it is damaged or was not written by this program",
         writtenFile().find(from)},
        {"another window's layout", velmora::ui::builtInLayoutStream("TOKBOTTOMDLG").value(),
         "The preservation file names a class the window does not know", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ProgramFolderForTest folder;
        velmora::test::writeFile(folder.preservationFile(), c.bytes);
        try {
            ui::TForm1 form(nullptr, folder.path());
            ADD_FAILURE() << "the window was built";
        } catch (const platform::Error& error) {
            preserve::FailureKind failure = preserve::describeFailure(error);
            EXPECT_EQ(failure.kind, c.kind);
            if (c.offset)
                EXPECT_EQ(failure.offset, c.offset);
            else
                EXPECT_TRUE(failure.offset.has_value());
        }
    }
}

namespace {

// Lets writes beyond `limit` bytes fail as on a full disk, for as long as
// it lives. The signal that would end the process instead is ignored.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t limit)
    {
        ::getrlimit(RLIMIT_FSIZE, &m_saved);
        m_savedSignal = std::signal(SIGXFSZ, SIG_IGN);
        rlimit lowered = m_saved;
        lowered.rlim_cur = limit;
        ::setrlimit(RLIMIT_FSIZE, &lowered);
    }
    ~FileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &m_saved);
        std::signal(SIGXFSZ, m_savedSignal);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit m_saved{};
    void (*m_savedSignal)(int) = SIG_DFL;
};

// Ends the run and returns the failure's message, checking that the window
// was hidden before the write failed.
std::string failedEnd(std::unique_ptr<ui::TForm1>& form)
{
    std::string message;
    try {
        form->beforeDestruction();
        ADD_FAILURE() << "the file was written";
    } catch (const platform::Error& error) {
        message = error.message();
    }
    EXPECT_FALSE(form->widget()->isVisible());
    form.reset();
    ui::Form1 = nullptr;
    return message;
}

} // namespace

namespace {

// Something other than a file where the Preserve folder or the preservation
// file goes, laid down by `make` in the program folder; the reason the end
// of the run gives.
struct InTheWay {
    const char* what;
    std::function<void(const ProgramFolderForTest&)> make;
    std::string reason;
};

void PrintTo(const InTheWay& thing, std::ostream* out) { *out << thing.what; }

const InTheWay inTheWay[] = {
    {"a file named Preserve",
     [](const ProgramFolderForTest& folder) { velmora::test::writeFile(folder.path() + "Preserve", "pas un dossier"); },
     platform::systemReason(ENOTDIR)},
    {"a folder named TForm1.sav",
     [](const ProgramFolderForTest& folder) { std::filesystem::create_directories(folder.preservationFile()); },
     platform::systemReason(EISDIR)},
    // Opened for reading, a named pipe would block the start until someone
    // writes into it; opened for writing, the end until someone reads.
    {"a named pipe named TForm1.sav",
     [](const ProgramFolderForTest& folder) {
         std::filesystem::create_directories(folder.preserveFolder());
         ASSERT_EQ(::mkfifo(folder.preservationFile().c_str(), 0644), 0);
     },
     std::string(platform::notRegularFileReason)},
    // Written in place, a device would take (or swallow) the person's window.
    {"a link to /dev/zero named TForm1.sav",
     [](const ProgramFolderForTest& folder) {
         std::filesystem::create_directories(folder.preserveFolder());
         ASSERT_EQ(::symlink("/dev/zero", folder.preservationFile().c_str()), 0);
     },
     std::string(platform::notRegularFileReason)},
};

class NoPreservationFile : public ::testing::TestWithParam<InTheWay> {};

} // namespace

// The start takes it for no file and uses the built-in layout; the end
// cannot create the file and leaves the thing as it was.
TEST_P(NoPreservationFile, StartsFromTheLayoutAndFailsTheEnd)
{
    const InTheWay& thing = GetParam();
    ProgramFolderForTest folder;
    thing.make(folder);
    std::unique_ptr<ui::TForm1> form = startRun(folder.path());
    EXPECT_EQ(form->position(), platform::poScreenCenter) << "the built-in layout";
    form->show();
    EXPECT_EQ(failedEnd(form), "Cannot create file \"" + folder.preservationFile() + "\". " + thing.reason);
    EXPECT_FALSE(std::filesystem::is_regular_file(folder.preservationFile()));
}

INSTANTIATE_TEST_SUITE_P(Table, NoPreservationFile, ::testing::ValuesIn(inTheWay));

// The disk fills up part-way through the write: the earlier file stays whole
// and no partial or temporary file is left.
TEST(UnwritablePreservationFile, FullDiskKeepsTheEarlierFile)
{
    ProgramFolderForTest folder;
    quietRun(folder.path());
    const std::string earlier = velmora::test::readFile(folder.preservationFile());

    std::unique_ptr<ui::TForm1> form = startRun(folder.path());
    form->show();
    form->setBounds(10, 10, 500, 300);
    std::string message;
    {
        FileSizeLimit limit(1000);
        message = failedEnd(form);
    }
    EXPECT_EQ(message, "Stream write error");
    EXPECT_EQ(velmora::test::readFile(folder.preservationFile()), earlier);
    EXPECT_EQ(folder.preserveFolderNames(), std::vector<std::string>{"TForm1.sav"});
}

// A Preserve folder and file the person may not write (another user's, run
// as a person when the test is root's): the file cannot be created, and the
// earlier one stays.
TEST(UnwritablePreservationFile, ReadOnlyFolderKeepsTheEarlierFile)
{
    ProgramFolderForTest folder;
    quietRun(folder.path());
    const std::string earlier = velmora::test::readFile(folder.preservationFile());
    ::chmod(folder.path().c_str(), 0755);
    ::chmod(folder.preservationFile().c_str(), 0400);
    ::chmod(folder.preserveFolder().c_str(), 0555);

    std::unique_ptr<ui::TForm1> form = startRun(folder.path());
    form->show();
    const std::string expected =
        "Cannot create file \"" + folder.preservationFile() + "\". " + platform::systemReason(EACCES);
    EXPECT_EQ(velmora::test::inChild(
                  [&] {
                      try {
                          form->beforeDestruction();
                      } catch (const platform::Error& error) {
                          return error.message() == expected ? 0 : 1;
                      }
                      return 2;
                  },
                  true),
              0);
    form.reset();
    ui::Form1 = nullptr;
    ::chmod(folder.preserveFolder().c_str(), 0700);
    EXPECT_EQ(velmora::test::readFile(folder.preservationFile()), earlier);
    EXPECT_EQ(folder.preserveFolderNames(), std::vector<std::string>{"TForm1.sav"});
}

// The file holds the document's text and its path: it and its folder are
// the person's alone, also when an earlier run left them open to others.
TEST(PreservationFile, IsThePersonsAlone)
{
    ProgramFolderForTest folder;
    quietRun(folder.path());
    EXPECT_EQ(velmora::test::permissionsOf(folder.preservationFile()), 0600u);
    EXPECT_EQ(velmora::test::permissionsOf(folder.preserveFolder()), 0700u);

    ::chmod(folder.preservationFile().c_str(), 0644);
    ::chmod(folder.preserveFolder().c_str(), 0755);
    quietRun(folder.path());
    EXPECT_EQ(velmora::test::permissionsOf(folder.preservationFile()), 0600u);
    EXPECT_EQ(velmora::test::permissionsOf(folder.preserveFolder()), 0700u);
}

// The Preserve folder is made at the start when it is missing, even by a run
// that never writes into it.
TEST(PreserveFolder, IsMadeAtTheStart)
{
    ProgramFolderForTest folder;
    {
        ui::TForm1 form(nullptr, folder.path());
        EXPECT_TRUE(std::filesystem::is_directory(folder.preserveFolder()));
        EXPECT_EQ(form.preservationFile(), folder.preservationFile());
    }
    EXPECT_TRUE(folder.preserveFolderNames().empty());
}
