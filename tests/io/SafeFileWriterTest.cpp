#include "ScratchFolder.h"

#include "platform/io/FileErrors.h"
#include "platform/io/ReadFileBytes.h"
#include "platform/io/SafeFileWriter.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using velmora::iotest::permissionsOf;
using velmora::iotest::readWhole;
using velmora::iotest::runningAsRoot;
using velmora::iotest::ScratchFolder;
using velmora::iotest::ScratchMount;
using velmora::iotest::writeWhole;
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

} // namespace

TEST(SafeFileWriterTest, KeepsEveryByteValueAndZeroBytes)
{
    ScratchFolder folder;
    std::string bytes(2, '\0');
    for (int b = 255; b >= 0; --b)
        bytes.push_back(static_cast<char>(b));
    writeFileSafely(folder.file("all.bin"), bytes);
    EXPECT_EQ(readWhole(folder.file("all.bin")), bytes);
    EXPECT_EQ(velmora::platform::readFileBytes(folder.file("all.bin")), bytes);
}

// The stream writer hands its buffer over piece by piece; the result must be
// the concatenation, replacing the earlier content, with no temporary left.
TEST(SafeFileWriterTest, ReplacesTheFileThroughTheSinkInterface)
{
    ScratchFolder folder;
    const std::string target = folder.file("doc.txt");
    writeWhole(target, std::string(10000, 'o'));

    std::string expected;
    {
        SafeFileWriter writer(target);
        for (int piece = 0; piece < 5; ++piece) {
            const std::string chunk(4096, static_cast<char>('a' + piece));
            EXPECT_EQ(writer.write(chunk.data(), chunk.size()), chunk.size());
            expected += chunk;
        }
        EXPECT_EQ(readWhole(target), std::string(10000, 'o')) << "nothing changes before commit";
        writer.commit();
    }
    EXPECT_EQ(readWhole(target), expected);
    EXPECT_EQ(folder.names(), Names{"doc.txt"});
}

TEST(SafeFileWriterTest, AbandonedWriteRemovesTheTemporaryFile)
{
    ScratchFolder folder;
    const std::string target = folder.file("doc.txt");
    writeWhole(target, "earlier");
    {
        SafeFileWriter writer(target);
        writer.write("half", 4);
        EXPECT_EQ(folder.names().size(), 2u) << "the temporary sits beside the target";
    }
    EXPECT_EQ(readWhole(target), "earlier");
    EXPECT_EQ(folder.names(), Names{"doc.txt"});
}

TEST(SafeFileWriterTest, KeepsThePermissionsOfTheTarget)
{
    ScratchFolder folder;
    const std::string target = folder.file("script.sh");
    writeWhole(target, "old");
    ::chmod(target.c_str(), 0751);
    writeFileSafely(target, "new");
    EXPECT_EQ(permissionsOf(target), 0751u);
    EXPECT_EQ(readWhole(target), "new");
}

// A temporary file is created 0600; a new document must not stay that private.
TEST(SafeFileWriterTest, NewFileGetsTheUsualPermissions)
{
    ScratchFolder folder;
    UmaskGuard mask(027);
    writeFileSafely(folder.file("new.txt"), "x");
    EXPECT_EQ(permissionsOf(folder.file("new.txt")), 0640u);
}

TEST(SafeFileWriterTest, WritesThroughSymbolicLinks)
{
    ScratchFolder folder;
    ::mkdir(folder.file("real").c_str(), 0755);
    writeWhole(folder.file("real/doc.txt"), "old");
    ::chmod(folder.file("real/doc.txt").c_str(), 0604);
    // A relative link into another folder, and a link to that link.
    ASSERT_EQ(::symlink("real/doc.txt", folder.file("link").c_str()), 0);
    ASSERT_EQ(::symlink("link", folder.file("link2").c_str()), 0);

    writeFileSafely(folder.file("link2"), "new");

    EXPECT_TRUE(isSymbolicLink(folder.file("link")));
    EXPECT_TRUE(isSymbolicLink(folder.file("link2")));
    EXPECT_EQ(linkTarget(folder.file("link2")), "link");
    EXPECT_EQ(readWhole(folder.file("real/doc.txt")), "new");
    EXPECT_EQ(permissionsOf(folder.file("real/doc.txt")), 0604u);
    EXPECT_EQ(folder.names(), (Names{"link", "link2", "real"}));
    EXPECT_EQ(folder.names("real"), Names{"doc.txt"});
}

TEST(SafeFileWriterTest, LinkToAMissingFileCreatesIt)
{
    ScratchFolder folder;
    ASSERT_EQ(::symlink((folder.path() + "/later.txt").c_str(), folder.file("link").c_str()), 0);
    writeFileSafely(folder.file("link"), "made");
    EXPECT_TRUE(isSymbolicLink(folder.file("link")));
    EXPECT_EQ(readWhole(folder.file("later.txt")), "made");
}

// Replacing a device or a pipe by rename would destroy it; it is written in
// place instead.
TEST(SafeFileWriterTest, PipeIsWrittenInPlace)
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

// Each failure to create is reported with the target path as the caller gave
// it, not the temporary file's name.
TEST(SafeFileWriterTest, CreationFailuresNameTheTarget)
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

TEST(SafeFileWriterTest, ReadOnlyFolderLeavesTheEarlierFile)
{
    ScratchFolder folder;
    const std::string target = folder.file("doc.txt");
    std::string reason;
    std::unique_ptr<ScratchMount> mount;
    if (runningAsRoot()) {
        // Root ignores permission bits, so only a read-only file system shows it.
        mount = std::make_unique<ScratchMount>(folder.path(), "size=64k");
        if (!mount->mounted())
            GTEST_SKIP() << "cannot mount a tmpfs here";
        writeWhole(target, "earlier");
        ASSERT_TRUE(mount->remountReadOnly());
        reason = "Read-only file system";
    } else {
        writeWhole(target, "earlier");
        ::chmod(folder.path().c_str(), 0555);
        reason = "Permission denied";
    }

    EXPECT_EQ(createMessage(target), "Cannot create file \"" + target + "\". " + reason);
    EXPECT_EQ(readWhole(target), "earlier");
    EXPECT_EQ(folder.names(), Names{"doc.txt"});
}

TEST(SafeFileWriterTest, ReadOnlyFileIsNotReplaced)
{
    if (runningAsRoot())
        GTEST_SKIP() << "root may write any file whatever its permission bits";
    ScratchFolder folder;
    const std::string target = folder.file("doc.txt");
    writeWhole(target, "earlier");
    ::chmod(target.c_str(), 0444);
    EXPECT_EQ(createMessage(target), "Cannot create file \"" + target + "\". Permission denied");
    EXPECT_EQ(readWhole(target), "earlier");
}

TEST(SafeFileWriterTest, FullFileSystemLeavesTheEarlierFileWhole)
{
    if (!runningAsRoot())
        GTEST_SKIP() << "mounting a small tmpfs needs root";
    ScratchFolder folder;
    ScratchMount mount(folder.path(), "size=64k");
    if (!mount.mounted())
        GTEST_SKIP() << "cannot mount a tmpfs here";
    const std::string target = folder.file("doc.txt");
    const std::string earlier(20000, 'e');
    writeWhole(target, earlier);

    EXPECT_THROW(writeFileSafely(target, std::string(200000, 'n')), StreamWriteError);
    EXPECT_EQ(readWhole(target), earlier);
    EXPECT_EQ(folder.names(), Names{"doc.txt"});

    // The space is free again afterwards: a write that fits still succeeds.
    writeFileSafely(target, "short");
    EXPECT_EQ(readWhole(target), "short");
}

// Every step after the temporary file exists can fail; each must end in
// StreamWriteError with the earlier file whole and the temporary removed.
TEST(SafeFileWriterTest, LateFailuresLeaveTheEarlierFileWhole)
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
        writeWhole(target, "earlier");
        writeBudget = c.budget;
        const std::string bytes(10000, 'n');

        SafeFileWriter writer(target, c.calls);
        const std::size_t accepted = writer.write(bytes.data(), bytes.size());
        if (c.calls.write == &writeUntilBudgetRunsOut) {
            EXPECT_EQ(accepted, c.budget) << "a short write is reported, not hidden";
            EXPECT_EQ(writer.write("x", 1), 0u) << "nothing is accepted after a failure";
        }
        EXPECT_THROW(writer.commit(), StreamWriteError);
        EXPECT_EQ(readWhole(target), "earlier");
        EXPECT_EQ(folder.names(), Names{"doc.txt"});
    }
}
