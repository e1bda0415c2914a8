#include "tests/support/Files.h"
#include "tests/support/OtherUser.h"
#include "tests/support/ScratchFolder.h"

#include "platform/io/FileErrors.h"
#include "platform/io/ReadFileBytes.h"

#include <gtest/gtest.h>

#include <string>
#include <sys/stat.h>

using velmora::test::readFile;
using velmora::test::ScratchFolder;
using velmora::test::writeFile;
using velmora::platform::FileOpenError;
using velmora::platform::readFileBytes;

namespace {

std::string openMessage(const std::string& path)
{
    try {
        readFileBytes(path);
    } catch (const FileOpenError& error) {
        return error.message();
    }
    return "no FileOpenError";
}

} // namespace

// Catches a reader that stops at the first zero byte or translates any byte.
TEST(ReadFileBytes, KeepsEveryByteValueAndZeroBytes)
{
    ScratchFolder folder;
    std::string bytes(3, '\0');
    for (int round = 0; round < 3; ++round)
        for (int b = 0; b < 256; ++b)
            bytes.push_back(static_cast<char>(b));
    bytes.append(2, '\0');
    writeFile(folder.file("all.bin"), bytes);

    EXPECT_EQ(readFileBytes(folder.file("all.bin")), bytes);
}

TEST(ReadFileBytes, EmptyAndLargeFiles)
{
    ScratchFolder folder;
    writeFile(folder.file("empty"), "");
    EXPECT_EQ(readFileBytes(folder.file("empty")), "");

    std::string large(3 * 1024 * 1024 + 17, '\0');
    for (std::size_t i = 0; i < large.size(); ++i)
        large[i] = static_cast<char>(i * 7 + i / 4096);
    writeFile(folder.file("large"), large);
    EXPECT_EQ(readFileBytes(folder.file("large")), large);
}

// Files that report size 0 while holding text must still be read to their end.
TEST(ReadFileBytes, ReadsFilesThatReportNoSize)
{
    const std::string status = readFileBytes("/proc/self/status");
    EXPECT_EQ(status.rfind("Name:", 0), 0u);
}

TEST(ReadFileBytes, FailuresNameThePathAndTheReason)
{
    ScratchFolder folder;
    const std::string missing = folder.file("absent.txt");
    EXPECT_EQ(openMessage(missing), "Cannot open file \"" + missing + "\". No such file or directory");
    EXPECT_EQ(openMessage(folder.path()), "Cannot open file \"" + folder.path() + "\". Is a directory");
}

// Paths are UTF-8 on disk but messages are shown in the system code page.
TEST(ReadFileBytes, MessageShowsThePathInTheSystemCodePage)
{
    ScratchFolder folder;
    const std::string missing = folder.file("caf\xC3\xA9.txt");
    EXPECT_EQ(openMessage(missing), "Cannot open file \"" + folder.file("caf\xE9.txt") + "\". No such file or directory");
}

// Run as a person (root reads files whatever their permission bits).
TEST(ReadFileBytes, UnreadableFile)
{
    ScratchFolder folder;
    ::chmod(folder.path().c_str(), 0755);
    const std::string locked = folder.file("locked.txt");
    writeFile(locked, "secret");
    ::chmod(locked.c_str(), 0);
    EXPECT_EQ(velmora::test::inChild(
                  [&] { return openMessage(locked) == "Cannot open file \"" + locked + "\". Permission denied" ? 0 : 1; },
                  true),
              0);
}
