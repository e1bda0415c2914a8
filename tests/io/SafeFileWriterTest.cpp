#include "tests/support/Files.h"
#include "tests/support/ScratchFolder.h"

#include "platform/io/FileErrors.h"
#include "platform/io/ReadFileBytes.h"
#include "platform/io/SafeFileWriter.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <functional>
#include <grp.h>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using velmora::test::permissionsOf;
using velmora::test::readFile;
using velmora::test::runningAsRoot;
using velmora::test::ScratchFolder;
using velmora::test::ScratchMount;
using velmora::test::writeFile;
using velmora::platform::FileCreateError;
using velmora::platform::SafeFileWriter;
using velmora::platform::StreamWriteError;
using velmora::platform::writeFileSafely;

using Names = std::vector<std::string>;

namespace {

std::string createMessage(const std::string& path, const std::string& bytes = "new")
{
    try {
        writeFileSafely(path, bytes);
    } catch (const FileCreateError& error) {
        return error.message();
    }
    return "no FileCreateError";
}

bool isSymbolicLink(const std::string& path)
{
    struct stat status {};
    return ::lstat(path.c_str(), &status) == 0 && S_ISLNK(status.st_mode);
}

std::string linkTarget(const std::string& path)
{
    char buffer[4096];
    const ssize_t length = ::readlink(path.c_str(), buffer, sizeof buffer);
    return length < 0 ? std::string() : std::string(buffer, static_cast<std::size_t>(length));
}

// Restores the process umask when a test that sets one ends.
class UmaskGuard {
public:
    explicit UmaskGuard(mode_t mask) : m_previous(::umask(mask)) {}
    ~UmaskGuard() { ::umask(m_previous); }

private:
    mode_t m_previous;
};

// Stand-ins for the system calls, to fail one step of a write on demand.
std::size_t writeBudget = 0;
long writeUntilBudgetRunsOut(int fd, const void* data, std::size_t n)
{
    if (writeBudget == 0) {
        errno = ENOSPC;
        return -1;
    }
    const std::size_t count = n < writeBudget ? n : writeBudget;
    writeBudget -= count;
    return ::write(fd, data, count);
}
long realWrite(int fd, const void* data, std::size_t n) { return ::write(fd, data, n); }
int failingFsync(int) { errno = EIO; return -1; }
int realFsync(int fd) { return ::fsync(fd); }
int failingRename(const char*, const char*) { errno = EXDEV; return -1; }
int realRename(const char* from, const char* to) { return ::rename(from, to); }
const SafeFileWriter::SystemCalls& namedTemporaries = SafeFileWriter::SystemCalls::withoutUnnamedFiles();

// The user a root test hands files to, and runs as: nobody.
constexpr uid_t otherUser = 65534;
constexpr gid_t otherGroup = 65534;

struct Identity {
    uid_t uid;
    gid_t gid;
    unsigned mode;
    ino_t inode;
};

Identity identityOf(const std::string& path)
{
    struct stat status {};
    EXPECT_EQ(::stat(path.c_str(), &status), 0) << path;
    return {status.st_uid, status.st_gid, status.st_mode & 07777u, status.st_ino};
}

// Runs `body` in a child process and returns its exit code; with `user`, as
// that user (root only), so that permission bits count. 99 means the child
// could not become the user, 98 that it was killed (a writer that blocked).
int inChild(const std::function<int()>& body, bool asOtherUser = false)
{
    const pid_t child = ::fork();
    if (child == 0) {
        ::alarm(10);
        if (asOtherUser && (::setgroups(0, nullptr) != 0 || ::setgid(otherGroup) != 0 || ::setuid(otherUser) != 0))
            ::_exit(99);
        int code = 97;
        try {
            code = body();
        } catch (...) {
            code = 96;
        }
        ::_exit(code);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 98;
}

// A folder that another user may enter, for the tests that run as one.
void openToOthers(const ScratchFolder& folder) { ::chmod(folder.path().c_str(), 0755); }

} // namespace

TEST(SafeFileWriter, KeepsEveryByteValueAndZeroBytes)
{
    ScratchFolder folder;
    std::string bytes(2, '\0');
    for (int b = 255; b >= 0; --b)
        bytes.push_back(static_cast<char>(b));
    writeFileSafely(folder.file("all.bin"), bytes);
    EXPECT_EQ(readFile(folder.file("all.bin")), bytes);
    EXPECT_EQ(velmora::platform::readFileBytes(folder.file("all.bin")), bytes);
}

// The stream writer hands its buffer over piece by piece; the result must be
// the concatenation, replacing the earlier content, with no temporary left.
TEST(SafeFileWriter, ReplacesTheFileThroughTheSinkInterface)
{
    ScratchFolder folder;
    const std::string target = folder.file("doc.txt");
    writeFile(target, std::string(10000, 'o'));

    std::string expected;
    {
        SafeFileWriter writer(target);
        for (int piece = 0; piece < 5; ++piece) {
            const std::string chunk(4096, static_cast<char>('a' + piece));
            EXPECT_EQ(writer.write(chunk.data(), chunk.size()), chunk.size());
            expected += chunk;
        }
        EXPECT_EQ(readFile(target), std::string(10000, 'o')) << "nothing changes before commit";
        writer.commit();
    }
    EXPECT_EQ(readFile(target), expected);
    EXPECT_EQ(folder.names(), Names{"doc.txt"});
}

// The temporary file has no name while it is written, so an abandoned write
// (or a kill) leaves nothing; where the file system lacks unnamed files, the
// named one that stands in is removed.
TEST(SafeFileWriter, AbandonedWriteLeavesNothingBehind)
{
    struct Case {
        const char* what;
        SafeFileWriter::SystemCalls calls;
        std::size_t visibleWhileWriting;
    };
    const Case cases[] = {
        {"unnamed temporary", SafeFileWriter::SystemCalls::real(), 1},
        {"named temporary", namedTemporaries, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchFolder folder;
        const std::string target = folder.file("doc.txt");
        writeFile(target, "earlier");
        {
            SafeFileWriter writer(target, c.calls);
            EXPECT_EQ(writer.method(), SafeFileWriter::Method::Replace);
            writer.write("half", 4);
            EXPECT_EQ(folder.names().size(), c.visibleWhileWriting);
        }
        EXPECT_EQ(readFile(target), "earlier");
        EXPECT_EQ(folder.names(), Names{"doc.txt"});

        // And a commit through the same calls replaces the file.
        SafeFileWriter writer(target, c.calls);
        writer.write("new", 3);
        writer.commit();
        EXPECT_EQ(readFile(target), "new");
        EXPECT_EQ(folder.names(), Names{"doc.txt"});
    }
}

// A process that dies in the middle of a write (here it ends without
// committing or unwinding) leaves the earlier file whole and, with unnamed
// temporary files, nothing else; writing in place it leaves the copy of the
// old content beside the file.
TEST(SafeFileWriter, DyingMidWriteLeavesTheEarlierContentWhole)
{
    struct Case {
        const char* what;
        SafeFileWriter::SystemCalls calls;
        bool hardLink;
        std::size_t leftovers;
    };
    const Case cases[] = {
        {"replacing", SafeFileWriter::SystemCalls::real(), false, 0},
        {"replacing through a named temporary", namedTemporaries, false, 1},
        {"in place", SafeFileWriter::SystemCalls::real(), true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchFolder folder;
        const std::string target = folder.file("doc.txt");
        const std::string earlier(50000, 'e');
        writeFile(target, earlier);
        if (c.hardLink) {
            ASSERT_EQ(::link(target.c_str(), folder.file("other.txt").c_str()), 0);
        }
        const std::size_t before = folder.names().size();

        EXPECT_EQ(inChild([&] {
                      SafeFileWriter writer(target, c.calls);
                      writer.write(std::string(30000, 'n').data(), 30000);
                      ::_exit(0);
                      return 1;
                  }),
                  0);

        const Names names = folder.names();
        EXPECT_EQ(names.size(), before + c.leftovers);
        if (c.hardLink) {
            std::string backup;
            for (const std::string& name : names) {
                if (name != "doc.txt" && name != "other.txt")
                    backup = name;
            }
            ASSERT_FALSE(backup.empty());
            EXPECT_EQ(backup.rfind("doc.txt.", 0), 0u) << backup;
            EXPECT_EQ(backup.back(), '~') << backup;
            EXPECT_EQ(readFile(folder.file(backup)), earlier) << "the copy aside is whole";
        } else {
            EXPECT_EQ(readFile(target), earlier);
        }
    }
}

TEST(SafeFileWriter, KeepsThePermissionsOfTheTarget)
{
    ScratchFolder folder;
    const std::string target = folder.file("script.sh");
    writeFile(target, "old");
    ::chmod(target.c_str(), 0751);
    writeFileSafely(target, "new");
    EXPECT_EQ(permissionsOf(target), 0751u);
    EXPECT_EQ(readFile(target), "new");
}

// A temporary file is created 0600; a new document must not stay that private.
TEST(SafeFileWriter, NewFileGetsTheUsualPermissions)
{
    ScratchFolder folder;
    UmaskGuard mask(027);
    writeFileSafely(folder.file("new.txt"), "x");
    EXPECT_EQ(permissionsOf(folder.file("new.txt")), 0640u);
}

TEST(SafeFileWriter, WritesThroughSymbolicLinks)
{
    ScratchFolder folder;
    ::mkdir(folder.file("real").c_str(), 0755);
    writeFile(folder.file("real/doc.txt"), "old");
    ::chmod(folder.file("real/doc.txt").c_str(), 0604);
    // A relative link into another folder, and a link to that link.
    ASSERT_EQ(::symlink("real/doc.txt", folder.file("link").c_str()), 0);
    ASSERT_EQ(::symlink("link", folder.file("link2").c_str()), 0);

    writeFileSafely(folder.file("link2"), "new");

    EXPECT_TRUE(isSymbolicLink(folder.file("link")));
    EXPECT_TRUE(isSymbolicLink(folder.file("link2")));
    EXPECT_EQ(linkTarget(folder.file("link2")), "link");
    EXPECT_EQ(readFile(folder.file("real/doc.txt")), "new");
    EXPECT_EQ(permissionsOf(folder.file("real/doc.txt")), 0604u);
    EXPECT_EQ(folder.names(), (Names{"link", "link2", "real"}));
    EXPECT_EQ(folder.names("real"), Names{"doc.txt"});
}

TEST(SafeFileWriter, LinkToAMissingFileCreatesIt)
{
    ScratchFolder folder;
    ASSERT_EQ(::symlink((folder.path() + "/later.txt").c_str(), folder.file("link").c_str()), 0);
    writeFileSafely(folder.file("link"), "made");
    EXPECT_TRUE(isSymbolicLink(folder.file("link")));
    EXPECT_EQ(readFile(folder.file("later.txt")), "made");
}

// Replacing a device or a pipe by rename would destroy it; it is written in
// place instead.
TEST(SafeFileWriter, PipeIsWrittenInPlace)
{
    ScratchFolder folder;
    const std::string pipe = folder.file("pipe");
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0644), 0);
    const int reader = ::open(pipe.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);

    writeFileSafely(pipe, "through");

    char buffer[16] = {};
    EXPECT_EQ(::read(reader, buffer, sizeof buffer), 7);
    EXPECT_EQ(std::string(buffer, 7), "through");
    ::close(reader);
    struct stat status {};
    ASSERT_EQ(::lstat(pipe.c_str(), &status), 0);
    EXPECT_TRUE(S_ISFIFO(status.st_mode));
    EXPECT_EQ(folder.names(), Names{"pipe"});
}

// A pipe nobody reads is refused at once with the system's reason, instead
// of blocking the program until a reader comes.
TEST(SafeFileWriter, PipeWithoutAReaderIsRefusedAtOnce)
{
    ScratchFolder folder;
    const std::string pipe = folder.file("pipe");
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0644), 0);
    EXPECT_EQ(inChild([&] {
                  return createMessage(pipe) == "Cannot create file \"" + pipe + "\". No such device or address" ? 0 : 1;
              }),
              0);
}

// A reader that goes away part-way makes the write fail; the program lives on.
TEST(SafeFileWriter, PipeWhoseReaderLeavesFailsTheWrite)
{
    ScratchFolder folder;
    const std::string pipe = folder.file("pipe");
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0644), 0);
    EXPECT_EQ(inChild([&] {
                  const int reader = ::open(pipe.c_str(), O_RDONLY | O_NONBLOCK);
                  SafeFileWriter writer(pipe);
                  ::close(reader);
                  writer.write("lost", 4);
                  try {
                      writer.commit();
                  } catch (const StreamWriteError&) {
                      return 0;
                  }
                  return 1;
              }),
              0);
}

// Each failure to create is reported with the target path as the caller gave
// it, not the temporary file's name.
TEST(SafeFileWriter, CreationFailuresNameTheTarget)
{
    ScratchFolder folder;
    const std::string inMissingFolder = folder.file("nowhere/doc.txt");
    EXPECT_EQ(createMessage(inMissingFolder),
              "Cannot create file \"" + inMissingFolder + "\". No such file or directory");

    EXPECT_EQ(createMessage(folder.path()), "Cannot create file \"" + folder.path() + "\". Is a directory");

    ASSERT_EQ(::symlink("b", folder.file("a").c_str()), 0);
    ASSERT_EQ(::symlink("a", folder.file("b").c_str()), 0);
    EXPECT_EQ(createMessage(folder.file("a")),
              "Cannot create file \"" + folder.file("a") + "\". Too many levels of symbolic links");
}

// A read-only file system refuses the file itself: nothing is written.
TEST(SafeFileWriter, ReadOnlyFileSystemLeavesTheEarlierFile)
{
    if (!runningAsRoot())
        GTEST_SKIP() << "mounting a small tmpfs needs root";
    ScratchFolder folder;
    ScratchMount mount(folder.path(), "size=64k");
    if (!mount.mounted())
        GTEST_SKIP() << "cannot mount a tmpfs here";
    const std::string target = folder.file("doc.txt");
    writeFile(target, "earlier");
    ASSERT_TRUE(mount.remountReadOnly());

    EXPECT_EQ(createMessage(target), "Cannot create file \"" + target + "\". Read-only file system");
    EXPECT_EQ(readFile(target), "earlier");
    EXPECT_EQ(folder.names(), Names{"doc.txt"});
}

// A file the person may write in a folder they may not: there is no room
// for a temporary file or a copy beside it, so it is written in place, and a
// failure still puts the old content back from memory.
TEST(SafeFileWriter, WritableFileInAReadOnlyFolderIsWrittenInPlace)
{
    ScratchFolder folder;
    const std::string target = folder.file("doc.txt");
    writeFile(target, "earlier content");
    const bool root = runningAsRoot();
    if (root) {
        openToOthers(folder);
        ASSERT_EQ(::chown(target.c_str(), otherUser, otherGroup), 0);
    } else {
        ::chmod(folder.path().c_str(), 0555);
    }
    EXPECT_EQ(inChild(
                  [&] {
                      {
                          SafeFileWriter writer(target);
                          if (writer.method() != SafeFileWriter::Method::InPlace || !writer.backupPath().empty())
                              return 1;
                          writer.write("new", 3);
                          writer.commit();
                      }
                      if (readFile(target) != "new")
                          return 2;
                      writeBudget = 5;
                      SafeFileWriter failing(target, {&writeUntilBudgetRunsOut, &realFsync, &realRename});
                      failing.write(std::string(100, 'x').data(), 100);
                      try {
                          failing.commit();
                      } catch (const StreamWriteError&) {
                          return readFile(target) == "new" ? 0 : 3;
                      }
                      return 4;
                  },
                  root),
              0);
    EXPECT_EQ(folder.names(), Names{"doc.txt"});
}

// Saving one name of a hard-linked file changes what every name shows: it
// is written in place, the copy aside removed once it is done.
TEST(SafeFileWriter, HardLinksKeepSharingTheFile)
{
    ScratchFolder folder;
    const std::string a = folder.file("a.txt");
    const std::string b = folder.file("b.txt");
    writeFile(a, std::string(5000, 'o'));
    ::chmod(a.c_str(), 0640);
    ASSERT_EQ(::link(a.c_str(), b.c_str()), 0);
    const ino_t inode = identityOf(a).inode;
    {
        SafeFileWriter writer(a);
        EXPECT_EQ(writer.method(), SafeFileWriter::Method::InPlace);
        EXPECT_FALSE(writer.backupPath().empty()) << "the old content is copied aside first";
        EXPECT_EQ(readFile(writer.backupPath()), std::string(5000, 'o'));
        EXPECT_EQ(permissionsOf(writer.backupPath()), 0640u) << "the copy is no more readable than the file";
        writer.write("short", 5);
        writer.commit();
    }
    EXPECT_EQ(readFile(b), "short") << "the other name shows the new text, the old tail cut";
    EXPECT_EQ(identityOf(a).inode, inode);
    EXPECT_EQ(identityOf(b).inode, inode);
    EXPECT_EQ(permissionsOf(a), 0640u);
    EXPECT_EQ(folder.names(), (Names{"a.txt", "b.txt"}));
}

// A failure while writing in place puts the old content back through both
// names and removes the copy; without unnamed files the copy is named from
// the start and removed all the same.
TEST(SafeFileWriter, FailedInPlaceWritePutsTheOldContentBack)
{
    struct Case {
        const char* what;
        SafeFileWriter::SystemCalls calls;
        std::size_t budget;
    };
    const Case cases[] = {
        {"no space part-way", {&writeUntilBudgetRunsOut, &realFsync, &realRename}, 3000},
        {"flush fails", {&realWrite, &failingFsync, &realRename}, 0},
        {"no space, named copy", {&writeUntilBudgetRunsOut, &realFsync, &realRename, namedTemporaries.open}, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchFolder folder;
        const std::string a = folder.file("a.txt");
        const std::string earlier(8000, 'e');
        writeFile(a, earlier);
        ASSERT_EQ(::link(a.c_str(), folder.file("b.txt").c_str()), 0);
        writeBudget = c.budget;
        {
            SafeFileWriter writer(a, c.calls);
            ASSERT_EQ(writer.method(), SafeFileWriter::Method::InPlace);
            writer.write(std::string(20000, 'n').data(), 20000);
            EXPECT_THROW(writer.commit(), StreamWriteError);
        }
        EXPECT_EQ(readFile(folder.file("b.txt")), earlier);
        EXPECT_EQ(folder.names(), (Names{"a.txt", "b.txt"}));
    }
}

// Root saving another user's file: the file stays theirs, setuid included,
// and it is still replaced in one step. A user who cannot hand the file
// back to its owner writes it in place, so its owner stays too.
TEST(SafeFileWriter, OwnerGroupAndSetuidAreKept)
{
    if (!runningAsRoot())
        GTEST_SKIP() << "files of another user need root";
    ScratchFolder folder;
    openToOthers(folder);
    const std::string theirs = folder.file("theirs.sh");
    writeFile(theirs, "old");
    ASSERT_EQ(::chown(theirs.c_str(), otherUser, otherGroup), 0);
    ASSERT_EQ(::chmod(theirs.c_str(), 04755), 0);
    {
        SafeFileWriter writer(theirs);
        EXPECT_EQ(writer.method(), SafeFileWriter::Method::Replace);
        writer.write("new", 3);
        writer.commit();
    }
    const Identity kept = identityOf(theirs);
    EXPECT_EQ(kept.uid, otherUser);
    EXPECT_EQ(kept.gid, otherGroup);
    EXPECT_EQ(kept.mode, 04755u);
    EXPECT_EQ(readFile(theirs), "new");

    // Root's file that nobody's group may write, in a folder open to all.
    const std::string roots = folder.file("roots.txt");
    writeFile(roots, "old");
    ASSERT_EQ(::chown(roots.c_str(), 0, otherGroup), 0);
    ASSERT_EQ(::chmod(roots.c_str(), 0664), 0);
    ASSERT_EQ(::chmod(folder.path().c_str(), 0777), 0);
    EXPECT_EQ(inChild(
                  [&] {
                      SafeFileWriter writer(roots);
                      if (writer.method() != SafeFileWriter::Method::InPlace)
                          return 1;
                      writer.write("group's", 7);
                      writer.commit();
                      return 0;
                  },
                  true),
              0);
    const Identity still = identityOf(roots);
    EXPECT_EQ(still.uid, 0u);
    EXPECT_EQ(still.gid, otherGroup);
    EXPECT_EQ(still.mode, 0664u);
    EXPECT_EQ(readFile(roots), "group's");
    EXPECT_EQ(folder.names(), (Names{"roots.txt", "theirs.sh"}));
}

TEST(SafeFileWriter, ReadOnlyFileIsNotReplaced)
{
    if (runningAsRoot())
        GTEST_SKIP() << "root may write any file whatever its permission bits";
    ScratchFolder folder;
    const std::string target = folder.file("doc.txt");
    writeFile(target, "earlier");
    ::chmod(target.c_str(), 0444);
    EXPECT_EQ(createMessage(target), "Cannot create file \"" + target + "\". Permission denied");
    EXPECT_EQ(readFile(target), "earlier");
}

TEST(SafeFileWriter, FullFileSystemLeavesTheEarlierFileWhole)
{
    if (!runningAsRoot())
        GTEST_SKIP() << "mounting a small tmpfs needs root";
    ScratchFolder folder;
    ScratchMount mount(folder.path(), "size=64k");
    if (!mount.mounted())
        GTEST_SKIP() << "cannot mount a tmpfs here";
    const std::string target = folder.file("doc.txt");
    const std::string earlier(20000, 'e');
    writeFile(target, earlier);

    EXPECT_THROW(writeFileSafely(target, std::string(200000, 'n')), StreamWriteError);
    EXPECT_EQ(readFile(target), earlier);
    EXPECT_EQ(folder.names(), Names{"doc.txt"});

    // The space is free again afterwards: a write that fits still succeeds.
    writeFileSafely(target, "short");
    EXPECT_EQ(readFile(target), "short");
}

// Every step after the temporary file exists can fail; each must end in
// StreamWriteError with the earlier file whole and the temporary removed.
TEST(SafeFileWriter, LateFailuresLeaveTheEarlierFileWhole)
{
    struct Case {
        const char* what;
        SafeFileWriter::SystemCalls calls;
        std::size_t budget;
    };
    const Case cases[] = {
        {"no space at all", {&writeUntilBudgetRunsOut, &realFsync, &realRename}, 0},
        {"no space part-way", {&writeUntilBudgetRunsOut, &realFsync, &realRename}, 3000},
        {"flush fails", {&realWrite, &failingFsync, &realRename}, 0},
        {"rename fails", {&realWrite, &realFsync, &failingRename}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchFolder folder;
        const std::string target = folder.file("doc.txt");
        writeFile(target, "earlier");
        writeBudget = c.budget;
        const std::string bytes(10000, 'n');

        SafeFileWriter writer(target, c.calls);
        const std::size_t accepted = writer.write(bytes.data(), bytes.size());
        if (c.calls.write == &writeUntilBudgetRunsOut) {
            EXPECT_EQ(accepted, c.budget) << "a short write is reported, not hidden";
            EXPECT_EQ(writer.write("x", 1), 0u) << "nothing is accepted after a failure";
        }
        EXPECT_THROW(writer.commit(), StreamWriteError);
        EXPECT_EQ(readFile(target), "earlier");
        EXPECT_EQ(folder.names(), Names{"doc.txt"});
    }
}
