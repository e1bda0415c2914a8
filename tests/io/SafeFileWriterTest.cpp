#include "tests/support/Files.h"
#include "tests/support/OtherUser.h"
#include "tests/support/ScratchFolder.h"

#include "platform/io/FileErrors.h"
#include "platform/io/ReadFileBytes.h"
#include "platform/io/SafeFileWriter.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstdint>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <vector>

using velmora::test::inChild;
using velmora::test::otherGroup;
using velmora::test::otherUser;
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
// Fails the first flush only: the new content's, not the old content's put
// back after it.
int fsyncCalls = 0;
int fsyncFailingOnce(int fd)
{
    if (fsyncCalls++ == 0) {
        errno = EIO;
        return -1;
    }
    return ::fsync(fd);
}
int realFsync(int fd) { return ::fsync(fd); }
int failingRename(int, const char*, const char*) { errno = EXDEV; return -1; }
int realRename(int folder, const char* from, const char* to) { return ::renameat(folder, from, folder, to); }
const SafeFileWriter::SystemCalls& namedTemporaries = SafeFileWriter::SystemCalls::withoutUnnamedFiles();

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

// Points the person's cache folder at `path` while it lives.
class CacheHome {
public:
    explicit CacheHome(const std::string& path) { ::setenv("XDG_CACHE_HOME", path.c_str(), 1); }
    ~CacheHome() { ::unsetenv("XDG_CACHE_HOME"); }
    CacheHome(const CacheHome&) = delete;
    CacheHome& operator=(const CacheHome&) = delete;
};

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
// for a temporary file or a copy beside it, so it is written in place after
// its old content is copied into the person's cache folder. A kill part-way
// leaves that copy, whole and private; the next save removes it; a failure
// that cannot put the old content back names it.
TEST(SafeFileWriter, WritableFileInAReadOnlyFolderIsWrittenInPlace)
{
    ScratchFolder folder;
    ScratchFolder home;
    const std::string target = folder.file("doc.txt");
    const std::string earlier(40000, 'e');
    writeFile(target, earlier);
    const bool root = runningAsRoot();
    if (root) {
        openToOthers(folder);
        ASSERT_EQ(::chown(target.c_str(), otherUser, otherGroup), 0);
        ASSERT_EQ(::chown(home.path().c_str(), otherUser, otherGroup), 0);
        openToOthers(home);
    } else {
        ::chmod(folder.path().c_str(), 0555);
    }
    const std::string cache = home.file("cache");
    const std::string copies = cache + "/velmora";
    const CacheHome cacheHome(cache);
    auto inTheCache = [&](const std::string& path) { return path.rfind(copies + "/", 0) == 0; };

    // Killed part-way: the file is half written, its copy whole.
    EXPECT_EQ(inChild(
                  [&] {
                      SafeFileWriter writer(target);
                      if (writer.method() != SafeFileWriter::Method::InPlace || !inTheCache(writer.backupPath()))
                          return 1;
                      if (readFile(writer.backupPath()) != earlier || permissionsOf(writer.backupPath()) != 0600u)
                          return 2;
                      writer.write(std::string(100, 'n').data(), 100);
                      ::_exit(0);
                      return 3;
                  },
                  root),
              0);
    ASSERT_EQ(home.names("cache/velmora").size(), 1u);
    EXPECT_EQ(permissionsOf(copies), 0700u);
    EXPECT_EQ(readFile(copies + "/" + home.names("cache/velmora").front()), earlier);

    EXPECT_EQ(inChild(
                  [&] {
                      {
                          // Saved again: the copy of this save goes, and the
                          // earlier one with it.
                          SafeFileWriter writer(target);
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
    EXPECT_EQ(home.names("cache/velmora"), Names{});

    // Every flush refused, the old content's too: the copy stays, and the
    // message says where it is.
    EXPECT_EQ(inChild(
                  [&] {
                      std::string copy;
                      try {
                          SafeFileWriter writer(target, {&realWrite, &failingFsync, &realRename});
                          copy = writer.backupPath();
                          writer.write("lost", 4);
                          writer.commit();
                      } catch (const StreamWriteError& error) {
                          if (error.message() != StreamWriteError::keptCopy.with(copy))
                              return 1;
                          return readFile(copy) == "new" ? 0 : 2;
                      }
                      return 3;
                  },
                  root),
              0);
    EXPECT_EQ(home.names("cache/velmora").size(), 1u);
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
        EXPECT_EQ(permissionsOf(writer.backupPath()), 0600u) << "the copy is no more readable than the file";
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
        {"flush fails", {&realWrite, &fsyncFailingOnce, &realRename}, 0},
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
        fsyncCalls = 0;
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

// Refused before anything is written, with the system's reason: a file whose
// permission bits forbid writing (run as a person, whom they bind), and one
// the file system keeps append-only, whose replacement would otherwise be
// written whole before the rename is refused.
TEST(SafeFileWriter, ReadOnlyFileIsNotReplaced)
{
    ScratchFolder folder;
    openToOthers(folder);
    const std::string target = folder.file("doc.txt");
    writeFile(target, "earlier");
    ::chmod(target.c_str(), 0444);
    if (runningAsRoot()) {
        ASSERT_EQ(::chown(target.c_str(), otherUser, otherGroup), 0);
        ASSERT_EQ(::chown(folder.path().c_str(), otherUser, otherGroup), 0);
    }
    EXPECT_EQ(inChild([&] { return createMessage(target) == "Cannot create file \"" + target + "\". Permission denied" ? 0 : 1; },
                      true),
              0);
    EXPECT_EQ(readFile(target), "earlier");
    EXPECT_EQ(folder.names(), Names{"doc.txt"});
}

TEST(SafeFileWriter, AppendOnlyFileIsRefusedBeforeAnythingIsWritten)
{
    ScratchFolder folder;
    const std::string target = folder.file("doc.txt");
    writeFile(target, "earlier");
    if (std::system(("chattr +a '" + target + "' 2>/dev/null").c_str()) != 0)
        GTEST_SKIP() << "this file system (or this process) cannot make a file append-only";
    std::string message = "no FileCreateError";
    try {
        SafeFileWriter writer(target);
    } catch (const FileCreateError& error) {
        message = error.message();
    }
    std::system(("chattr -a '" + target + "'").c_str());
    EXPECT_EQ(message, "Cannot create file \"" + target + "\". Operation not permitted");
    EXPECT_EQ(readFile(target), "earlier");
    EXPECT_EQ(folder.names(), Names{"doc.txt"});
}

// A folder kept append-only takes new names but lets none be replaced or
// removed: its file is written in place, the copy in the cache folder, and
// nothing is left in the folder.
TEST(SafeFileWriter, FileInAnAppendOnlyFolderIsWrittenInPlace)
{
    ScratchFolder folder;
    ScratchFolder home;
    const std::string target = folder.file("doc.txt");
    writeFile(target, "earlier");
    if (std::system(("chattr +a '" + folder.path() + "' 2>/dev/null").c_str()) != 0)
        GTEST_SKIP() << "this file system (or this process) cannot make a folder append-only";
    std::string copy;
    const CacheHome cacheHome(home.path());
    try {
        SafeFileWriter writer(target);
        EXPECT_EQ(writer.method(), SafeFileWriter::Method::InPlace);
        copy = writer.backupPath();
        writer.write("new", 3);
        writer.commit();
    } catch (const velmora::platform::Error& error) {
        ADD_FAILURE() << error.message();
    }
    std::system(("chattr -a '" + folder.path() + "'").c_str());
    EXPECT_EQ(copy.rfind(home.path() + "/velmora/", 0), 0u) << copy;
    EXPECT_EQ(readFile(target), "new");
    EXPECT_EQ(folder.names(), Names{"doc.txt"});
    EXPECT_EQ(home.names("velmora"), Names{});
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

namespace {

// An access-control list as the kernel stores it in its attribute.
struct AclEntry {
    std::uint16_t tag;
    std::uint16_t permissions;
    std::uint32_t id;
};
constexpr std::uint16_t aclOwner = 0x01, aclUser = 0x02, aclGroup = 0x04, aclMask = 0x10, aclOthers = 0x20;
constexpr std::uint32_t aclNoId = 0xFFFFFFFFu;

std::string aclBytes(std::initializer_list<AclEntry> entries)
{
    std::string bytes;
    auto put = [&bytes](std::uint32_t value, int size) {
        for (int i = 0; i < size; ++i)
            bytes.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
    };
    put(2, 4);
    for (const AclEntry& e : entries) {
        put(e.tag, 2);
        put(e.permissions, 2);
        put(e.id, 4);
    }
    return bytes;
}

std::string attribute(const std::string& path, const char* name)
{
    char value[1024];
    const ssize_t size = ::getxattr(path.c_str(), name, value, sizeof value);
    return size < 0 ? std::string("(none)") : std::string(value, static_cast<std::size_t>(size));
}

bool setAttribute(const std::string& path, const char* name, const std::string& value)
{
    return ::setxattr(path.c_str(), name, value.data(), value.size(), 0) == 0;
}

} // namespace

// A file shared through its access-control list (group ---, another user
// rw-, so the group bits show the mask rw-) and tagged with a user attribute
// keeps both when it is replaced, and its group gains nothing; a file
// without a list in a folder whose default list names another user does not
// take that list from the folder.
TEST(SafeFileWriter, AccessListsAndUserAttributesAreKept)
{
    ScratchFolder folder;
    const std::string shared = folder.file("shared.txt");
    writeFile(shared, "old");
    ::chmod(shared.c_str(), 0600);
    const std::string acl = aclBytes({{aclOwner, 6, aclNoId}, {aclUser, 6, 4242}, {aclGroup, 0, aclNoId},
                                      {aclMask, 6, aclNoId}, {aclOthers, 0, aclNoId}});
    if (!setAttribute(shared, "system.posix_acl_access", acl) || !setAttribute(shared, "user.origin", "scan 12"))
        GTEST_SKIP() << "this file system keeps no access-control lists or user attributes";
    const unsigned mode = permissionsOf(shared);
    ASSERT_EQ(mode, 0660u) << "the group bits show the mask";
    {
        SafeFileWriter writer(shared);
        EXPECT_EQ(writer.method(), SafeFileWriter::Method::Replace);
        writer.write("new", 3);
        writer.commit();
    }
    EXPECT_EQ(readFile(shared), "new");
    EXPECT_EQ(attribute(shared, "system.posix_acl_access"), acl);
    EXPECT_EQ(attribute(shared, "user.origin"), "scan 12");
    EXPECT_EQ(permissionsOf(shared), mode);

    // Written in place (a second link), the copy aside carries the list too.
    ASSERT_EQ(::link(shared.c_str(), folder.file("again.txt").c_str()), 0);
    {
        SafeFileWriter writer(shared);
        ASSERT_EQ(writer.method(), SafeFileWriter::Method::InPlace);
        EXPECT_EQ(attribute(writer.backupPath(), "system.posix_acl_access"), acl);
        writer.write("newer", 5);
        writer.commit();
    }
    EXPECT_EQ(attribute(shared, "system.posix_acl_access"), acl);

    const std::string plain = folder.file("plain.txt");
    writeFile(plain, "old");
    ::chmod(plain.c_str(), 0640);
    ASSERT_TRUE(setAttribute(folder.path(), "system.posix_acl_default",
                             aclBytes({{aclOwner, 7, aclNoId}, {aclUser, 7, 4243}, {aclGroup, 7, aclNoId},
                                       {aclMask, 7, aclNoId}, {aclOthers, 7, aclNoId}})));
    writeFileSafely(plain, "new");
    EXPECT_EQ(attribute(plain, "system.posix_acl_access"), "(none)") << "user 4243 had no access";
    EXPECT_EQ(permissionsOf(plain), 0640u);
}

// Copies and named temporary files that a killed write left beside the file
// are removed by its next save; other files of similar names stay.
TEST(SafeFileWriter, NextSaveRemovesWhatAKilledSaveLeft)
{
    ScratchFolder folder;
    writeFile(folder.file("doc.txt"), "old");
    for (const char* name : {"doc.txt.Ab12Cd~", ".doc.txt.Zz9Yy8", "doc.txt.bak~", "doc.txt.Ab12Cd", "other.txt.Ab12Cd~"})
        writeFile(folder.file(name), "left");
    writeFileSafely(folder.file("doc.txt"), "new");
    EXPECT_EQ(folder.names(), (Names{"doc.txt", "doc.txt.Ab12Cd", "doc.txt.bak~", "other.txt.Ab12Cd~"}));
}

namespace {

// The folder swap of the test below, done by the flush: the file's folder
// is renamed away and a link to another folder put in its place.
std::string swappedFolder;
std::string elsewhere;
int fsyncSwappingTheFolder(int fd)
{
    ::rename(swappedFolder.c_str(), (swappedFolder + ".moved").c_str());
    ::symlink(elsewhere.c_str(), swappedFolder.c_str());
    return ::fsync(fd);
}

} // namespace

// The folder's owner swaps it for a link to a folder only root may write
// while root saves a file in it: nothing lands in the other folder. A
// replacement fails with the file's old text kept; a file written in place
// was opened before the swap, and only it takes the new text.
TEST(SafeFileWriter, SwappedFolderCannotRedirectTheSave)
{
    struct Case {
        const char* what;
        const char* earlier;
        bool secondLink;
        const char* message;
        Names left;
    };
    const std::string refused = StreamWriteError::folderMoved.text();
    const Case cases[] = {
        {"replacing a file", "old", false, refused.c_str(), {"notes.txt"}},
        {"a new file", nullptr, false, refused.c_str(), {}},
        {"in place", "old", true, "", {"notes.txt", "other.txt"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchFolder folder;
        openToOthers(folder);
        swappedFolder = folder.file("docs");
        elsewhere = folder.file("rootonly");
        ::mkdir(swappedFolder.c_str(), 0755);
        ::mkdir(elsewhere.c_str(), 0700);
        const std::string target = swappedFolder + "/notes.txt";
        if (c.earlier)
            writeFile(target, c.earlier);
        if (c.secondLink) {
            ASSERT_EQ(::link(target.c_str(), (swappedFolder + "/other.txt").c_str()), 0);
        }
        if (runningAsRoot()) {
            ASSERT_EQ(::chown(swappedFolder.c_str(), otherUser, otherGroup), 0);
            if (c.earlier) {
                ASSERT_EQ(::chown(target.c_str(), otherUser, otherGroup), 0);
            }
        }
        std::string message;
        try {
            SafeFileWriter writer(target, {&realWrite, &fsyncSwappingTheFolder, &realRename});
            writer.write("redirected", 10);
            writer.commit();
        } catch (const StreamWriteError& error) {
            message = error.message();
        }
        EXPECT_EQ(message, c.message);
        EXPECT_EQ(folder.names("rootonly"), Names{});
        EXPECT_EQ(folder.names("docs.moved"), c.left);
        if (c.earlier) {
            EXPECT_EQ(readFile(folder.file("docs.moved/notes.txt")), c.secondLink ? "redirected" : c.earlier);
        }
    }
}

namespace {

// Puts a link to `elsewhere` in place of the file when the writer first
// opens it, after it was looked at.
int openSwappingTheFile(int folder, const char* name, int flags, unsigned mode)
{
    if (std::string(name) == "notes.txt") {
        ::unlinkat(folder, name, 0);
        ::symlinkat(elsewhere.c_str(), folder, name);
    }
    return ::openat(folder, name, flags, static_cast<mode_t>(mode));
}

} // namespace

// A link put in place of the file once it was checked is refused, not
// followed: the file it names keeps its content.
TEST(SafeFileWriter, LinkPutInPlaceOfTheFileIsRefused)
{
    ScratchFolder folder;
    const std::string target = folder.file("notes.txt");
    elsewhere = folder.file("private.txt");
    writeFile(target, "old");
    writeFile(elsewhere, "private");
    std::string message = "no FileCreateError";
    try {
        SafeFileWriter writer(target, {&realWrite, &realFsync, &realRename, &openSwappingTheFile});
    } catch (const FileCreateError& error) {
        message = error.message();
    }
    EXPECT_EQ(message, "Cannot create file \"" + target + "\". Too many levels of symbolic links");
    EXPECT_EQ(readFile(elsewhere), "private");
}

// A private file is the owner's alone whatever the umask and whatever the
// earlier file allowed, written in place or replaced; nothing but a regular
// file is written for it.
TEST(SafeFileWriter, OwnerOnlyFilesAreKeptPrivate)
{
    using velmora::platform::FileCreateError;
    ScratchFolder folder;
    UmaskGuard mask(0);
    const auto ownerOnly = SafeFileWriter::Access::OwnerOnly;
    writeFileSafely(folder.file("new.sav"), "x", ownerOnly);
    EXPECT_EQ(permissionsOf(folder.file("new.sav")), 0600u);

    writeFile(folder.file("open.sav"), "old");
    ::chmod(folder.file("open.sav").c_str(), 0644);
    writeFileSafely(folder.file("open.sav"), "new", ownerOnly);
    EXPECT_EQ(permissionsOf(folder.file("open.sav")), 0600u);

    writeFile(folder.file("linked.sav"), "old");
    ::chmod(folder.file("linked.sav").c_str(), 0644);
    ASSERT_EQ(::link(folder.file("linked.sav").c_str(), folder.file("second").c_str()), 0);
    writeFileSafely(folder.file("linked.sav"), "new", ownerOnly);
    EXPECT_EQ(permissionsOf(folder.file("linked.sav")), 0600u);
    EXPECT_EQ(readFile(folder.file("second")), "new");

    ASSERT_EQ(::mkfifo(folder.file("pipe.sav").c_str(), 0600), 0);
    ASSERT_EQ(::symlink("/dev/zero", folder.file("zero.sav").c_str()), 0);
    for (const char* name : {"pipe.sav", "zero.sav"}) {
        const std::string path = folder.file(name);
        std::string message = "no FileCreateError";
        try {
            writeFileSafely(path, "x", ownerOnly);
        } catch (const FileCreateError& error) {
            message = error.message();
        }
        EXPECT_EQ(message, "Cannot create file \"" + path + "\". Not a regular file");
    }
}
