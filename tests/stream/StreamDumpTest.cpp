/*
 * Builds component streams byte by byte and checks the text StreamDump makes of them, for a whole
 * stream and for damaged ones. Each test joins pieces from the stream helpers, hands the string to
 * a StreamDump and reads complete() and text() from it. The offsets in the expected text are
 * hexadecimal sums of the pieces before them, so a piece that changes its length shifts the later
 * lines.
 */
#include "stream/StreamDump.h"
#include "tests/stream/TestWindowStreams.h"

#include <gtest/gtest.h>

namespace velmora::stream::test {
namespace {

// The dump shows every part of a stream with its offset, tag names and
// decoded values, in the record nesting of the stream.
TEST(StreamDump, ShowsRecordsEntriesAndOffsets)
{
    // A name takes one length byte plus its characters: after the 4-byte signature, TForm and
    // Form1 take 6 bytes each, so Left starts at 16, shown as 0010. Its value F5 00 has the low
    // byte first and gives 245.
    std::string stream = signature + str("TForm") + str("Form1") + entry("Left", bytes({0x03, 0xF5, 0x00})) +
                         entry("Caption", bytes({0x14, 0x03, 0, 0, 0, 'N', 0xC3, 0xA9})) +
                         entry("Font.Style", bytes({0x0B}) + str("fsBold") + str("fsItalic") + end) +
                         entry("Lines.Strings", bytes({0x01, 0x06, 0x00}) + text8("a\"b") + end) + end +
                         bytes({0xF3, 0x02, 0x02}) + str("TMemo") + str("") + end + end + end + "xy";
    StreamDump dump(stream);
    // The two bytes after the root record do not make the dump incomplete.
    EXPECT_TRUE(dump.complete());
    EXPECT_EQ(dump.text(),
              "0000  signature TPF0\n"
              "0004  record TForm \"Form1\"\n"
              "0010    Left = Int16 245\n"
              "0018    Caption = Utf8 3 bytes \"N\xC3\xA9\"\n"
              "0028    Font.Style = Set [fsBold, fsItalic]\n"
              "0045    Lines.Strings = ListBegin\n"
              "0054      - Text8 \"\"\n"
              "0056      - Text8 \"a\\\"b\"\n"
              "005B    End\n"
              "005C    end of properties\n"
              "005D    record [prefix F3, existing, child position 2] TMemo \"\"\n"
              "0067      end of properties\n"
              "0068      end of children\n"
              "0069    end of children\n"
              "006A  end of stream, 2 bytes follow\n");
}

// A damaged stream is told up to the damage, and the last line says where.
TEST(StreamDump, TellsWhereAStreamIsDamaged)
{
    StreamDump cut(signature + str("TForm") + str("Form1") + str("Caption") + bytes({0x0C}) + le32(100) + "abc");
    EXPECT_FALSE(cut.complete());
    EXPECT_NE(cut.text().find("0004  record TForm \"Form1\"\n"), std::string::npos);
    EXPECT_NE(cut.text().find("damaged: cut off: 100 bytes needed, 3 left"), std::string::npos);

    // The bad tag follows 4 + 6 + 2 + 2 = 14 bytes, hence 000E: the tag's own offset, not that of
    // its entry.
    StreamDump badTag(signature + str("TForm") + str("F") + str("X") + bytes({0x20}));
    EXPECT_NE(badTag.text().find("000E  damaged: byte 20 is no value tag"), std::string::npos);

    StreamDump notAStream("PK\3\4");
    EXPECT_EQ(notAStream.text(), "0000  damaged: not a component stream (no TPF0 signature)\n");
}

} // namespace
} // namespace velmora::stream::test
