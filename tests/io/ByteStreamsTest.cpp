#include "tests/support/ScratchFolder.h"

#include "platform/io/FileSource.h"
#include "platform/io/MemorySink.h"
#include "platform/io/MemorySource.h"
#include "platform/io/SafeFileWriter.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

using velmora::test::ScratchFolder;
using velmora::platform::ByteSource;
using velmora::platform::FileSource;
using velmora::platform::MemorySink;
using velmora::platform::MemorySource;
using velmora::platform::writeFileSafely;

namespace {

const std::string sample = std::string("ab\0cd\xFF" "efgh", 10);

// The reader's use of a source: read ahead, give back what it did not use,
// read again. Any source must then deliver the same bytes in the same order.
void checkReadAheadAndGiveBack(ByteSource& source)
{
    char buffer[16] = {};
    ASSERT_EQ(source.read(buffer, 4), 4u);
    EXPECT_EQ(std::string(buffer, 4), sample.substr(0, 4));

    source.seekBack(3);
    ASSERT_EQ(source.read(buffer, 16), sample.size() - 1);
    EXPECT_EQ(std::string(buffer, sample.size() - 1), sample.substr(1));

    EXPECT_EQ(source.read(buffer, 16), 0u) << "the end reads as 0 bytes";
    source.seekBack(sample.size());
    EXPECT_EQ(source.read(buffer, 2), 2u);
    EXPECT_EQ(std::string(buffer, 2), "ab");

    EXPECT_THROW(source.seekBack(3), std::out_of_range) << "cannot go before the start";
}

} // namespace

TEST(ByteStreams, MemorySourceReadsAheadAndGivesBack)
{
    MemorySource source(sample);
    checkReadAheadAndGiveBack(source);
}

TEST(ByteStreams, FileSourceReadsAheadAndGivesBack)
{
    ScratchFolder folder;
    writeFileSafely(folder.file("s.bin"), sample);
    FileSource source(folder.file("s.bin"));
    EXPECT_EQ(source.sizeAtOpen(), sample.size());
    checkReadAheadAndGiveBack(source);
}

// A sink with a capacity stands in for a full disk: it must report exactly the
// bytes it took, so a writer can tell a short write from a complete one.
TEST(ByteStreams, MemorySinkAcceptsUpToItsCapacity)
{
    MemorySink unlimited;
    EXPECT_EQ(unlimited.write(sample.data(), sample.size()), sample.size());
    EXPECT_EQ(unlimited.bytes(), sample);

    MemorySink small(6);
    EXPECT_EQ(small.write(sample.data(), 4), 4u);
    EXPECT_EQ(small.write(sample.data() + 4, 4), 2u);
    EXPECT_EQ(small.write(sample.data() + 8, 2), 0u);
    EXPECT_EQ(small.take(), sample.substr(0, 6));
}
