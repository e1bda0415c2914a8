/*
 * Walks a component stream once, front to back, inside the constructor, and turns it into lines of
 * text. After the signature, record, value and collection call one another for whatever is nested,
 * pulling from one reader and appending through line. Each reads exactly its own bytes, since the
 * next item is found only by where the reader stands. Damage ends the walk as an exception caught
 * in the constructor, which keeps the lines already written and adds a last one.
 */
#include "stream/StreamDump.h"

#include "stream/WireFormat.h"
#include "platform/text/CodePage.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace velmora::stream {

namespace {

// Beyond this depth of nested records or lists the account stops: no stream
// of this program nests more than a few levels, and the dump walks by
// recursion.
constexpr int MaxDepth = 200;

// The digits are a minimum width: with 4, 0x1A gives "001A" and 0x12345 gives "12345".
std::string hex(std::uint64_t value, int digits)
{
    char text[24];
    std::snprintf(text, sizeof text, "%0*llX", digits, static_cast<unsigned long long>(value));
    return text;
}

// UTF-8 text between quotes, with control characters, quotes and
// backslashes escaped so that every byte shows.
std::string quoted(std::string_view utf8)
{
    std::string out = "\"";
    for (char c : utf8) {
        // Where char is signed, bytes from 0x80 up would be negative and be escaped as control
        // characters; as unsigned they pass through, which keeps multi-byte UTF-8 whole.
        auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F)
            out += "\\x" + hex(byte, 2);
        else if (c == '"' || c == '\\')
            out += std::string("\\") + c;
        else
            out += c;
    }
    return out + "\"";
}

std::string hexBytes(std::string_view bytes, std::size_t limit)
{
    std::string out;
    for (std::size_t i = 0; i < bytes.size() && i < limit; ++i)
        out += (i ? " " : "") + hex(static_cast<unsigned char>(bytes[i]), 2);
    if (bytes.size() > limit)
        out += " ...";
    return out;
}

std::string number(double value)
{
    char text[64];
    // Seventeen significant digits tell any two different doubles apart, at the price of showing
    // 0.1 as 0.10000000000000001.
    std::snprintf(text, sizeof text, "%.17g", value);
    return text;
}

} // namespace

// The reader is built on m_source, so m_source must stay declared before m_reader.
StreamDump::StreamDump(std::string_view bytes)
    : m_size(bytes.size()), m_source(std::string(bytes)), m_reader(m_source)
{
    try {
        if (bytes.substr(0, Signature.size()) != Signature)
            damaged("not a component stream (no " + std::string(Signature) + " signature)");
        line(0, 0, "signature " + std::string(Signature));
        m_reader.skipBytes(Signature.size());
        record(0);
        // Bytes after the root record are counted but are no damage: the dump still ends complete.
        std::size_t rest = m_size - at();
        line(at(), 0, "end of stream" + (rest ? ", " + std::to_string(rest) + " bytes follow" : std::string()));
        m_complete = true;
    } catch (const Damage& damage) {
        line(damage.offset, 0, "damaged: " + damage.reason);
    } catch (const StreamEndError& cut) {
        line(cut.offset(), 0,
             "damaged: cut off: " + std::to_string(cut.needed()) + " bytes needed, " +
                 std::to_string(m_size - cut.offset()) + " left");
    } catch (const NegativeLengthError& negative) {
        line(negative.offset(), 0, "damaged: negative length " + std::to_string(negative.length()));
    }
}

void StreamDump::record(int depth)
{
    // Records and values share one count. A record at depth 200 passes, but its first property
    // would be a value at 201 and is refused.
    if (depth > MaxDepth)
        damaged("records nested too deep");
    std::uint64_t start = at();
    std::string head = "record";
    // The prefix is optional. Peeking leaves any lower byte in place, to be read as the start of
    // the class name.
    if (m_reader.peekByte() >= PrefixMin) {
        std::uint8_t flags = m_reader.readByte() & 0x0F;
        head += " [prefix " + hex(PrefixMin | flags, 2);
        if (flags & PrefixExisting)
            head += ", existing";
        if (flags & PrefixNestedRoot)
            head += ", nested root";
        if (flags & PrefixChildPosition) {
            ValueTag tag = m_reader.readTag();
            if (!isIntegerTag(tag))
                damaged("child position is no integer");
            head += ", child position " + std::to_string(m_reader.readInteger(tag));
        }
        head += "]";
    }
    std::string className = m_reader.readShortString();
    std::string name = m_reader.readShortString();
    // The line is added once the whole head is read, so a head cut off midway leaves none; the
    // offset is still that of the prefix, if there is one.
    line(start, depth, head + " " + platform::toUtf8(className) + " " + quoted(platform::toUtf8(name)));
    while (m_reader.peekByte() != 0) {
        std::uint64_t entry = at();
        std::string property = platform::toUtf8(m_reader.readShortString());
        value(depth + 1, property + " =", entry);
    }
    // Written before the end byte is consumed, so that the offset is that of the byte itself.
    line(at(), depth + 1, "end of properties");
    m_reader.readByte();
    while (m_reader.peekByte() != 0)
        record(depth + 1);
    line(at(), depth + 1, "end of children");
    m_reader.readByte();
}

void StreamDump::value(int depth, const std::string& label, std::uint64_t start)
{
    if (depth > MaxDepth)
        damaged("values nested too deep");
    std::uint64_t tagAt = at();
    std::uint8_t byte = m_reader.readByte();
    const TagInfo* tag = tagInfo(byte);
    // Thrown directly because the byte is already consumed: damaged would report the position
    // after it.
    if (!tag)
        throw Damage{tagAt, "byte " + hex(byte, 2) + " is no value tag"};
    std::string text = label.empty() ? std::string(tag->name) : label + " " + std::string(tag->name);
    // The argument is built, and the payload with it read, before the line is added, so a value
    // cut off in its payload gets no line. Lists and collections show their head first and then
    // their contents.
    auto show = [&](const std::string& rest) { line(start, depth, text + (rest.empty() ? "" : " " + rest)); };
    switch (tag->tag) {
    case ValueTag::End:
    case ValueTag::False:
    case ValueTag::True:
    case ValueTag::Nil:
        show({});
        return;
    case ValueTag::Int8:
    case ValueTag::Int16:
    case ValueTag::Int32:
    case ValueTag::Int64: show(std::to_string(m_reader.readInteger(tag->tag))); return;
    case ValueTag::Currency: {
        auto scaled = static_cast<std::int64_t>(m_reader.readLittleEndian(8));
        // The integer counts ten-thousandths: 12345 shows as 1.2345 and -50 as -0.0050. The sign
        // is written apart, since a whole part of 0 would lose it, and negating as unsigned also
        // works for the lowest 64-bit value.
        std::uint64_t magnitude = scaled < 0 ? 0 - static_cast<std::uint64_t>(scaled) : static_cast<std::uint64_t>(scaled);
        std::string fraction = std::to_string(magnitude % 10000);
        show((scaled < 0 ? "-" : "") + std::to_string(magnitude / 10000) + "." +
             std::string(4 - fraction.size(), '0') + fraction);
        return;
    }
    case ValueTag::Float32: {
        auto raw = static_cast<std::uint32_t>(m_reader.readLittleEndian(4));
        float f;
        std::memcpy(&f, &raw, sizeof f);
        show(number(f));
        return;
    }
    case ValueTag::DateTime: {
        std::uint64_t raw = m_reader.readLittleEndian(8);
        double d;
        std::memcpy(&d, &raw, sizeof d);
        show(number(d));
        return;
    }
    case ValueTag::Float80: {
        std::uint64_t significand = m_reader.readLittleEndian(8);
        auto signExponent = static_cast<std::uint16_t>(m_reader.readLittleEndian(2));
        int exponent = signExponent & 0x7FFF;
        // The significand is taken as an integer, its top bit standing for 2^63, hence the extra
        // 63: exponent 16383 with only the top bit set gives 1. Exponent 0 scales like 1, as
        // denormals do. At 0x7FFF the shift drops the top bit, and any bit left makes a NaN, none
        // an infinity.
        long double magnitude = exponent == 0x7FFF ? (significand << 1 ? NAN : INFINITY)
                                                   : std::ldexp(static_cast<long double>(significand),
                                                                (exponent ? exponent : 1) - 16383 - 63);
        show(number(static_cast<double>((signExponent & 0x8000) ? -magnitude : magnitude)));
        return;
    }
    case ValueTag::Text8: show(quoted(platform::toUtf8(m_reader.readShortString()))); return;
    case ValueTag::Text32: show(quoted(platform::toUtf8(m_reader.readBytes(m_reader.readLongLength())))); return;
    case ValueTag::Utf8: {
        std::string utf8 = m_reader.readBytes(m_reader.readLongLength());
        show(std::to_string(utf8.size()) + " bytes " + quoted(utf8));
        return;
    }
    case ValueTag::Utf16: {
        // The length counts 16-bit units, not bytes or characters: a character outside the basic
        // plane counts as two.
        std::size_t units = m_reader.readLongLength();
        std::u16string wide = m_reader.readUtf16(units);
        show(std::to_string(units) + " units " + quoted(platform::utf8FromUtf16(wide)));
        return;
    }
    case ValueTag::Symbol: show(platform::toUtf8(m_reader.readShortString())); return;
    case ValueTag::Set: {
        std::string members;
        // A set carries no count; an empty name ends it and is consumed here, so a set without
        // members shows as [].
        for (std::string member = m_reader.readShortString(); !member.empty(); member = m_reader.readShortString())
            members += (members.empty() ? "" : ", ") + platform::toUtf8(member);
        show("[" + members + "]");
        return;
    }
    case ValueTag::Blob: {
        // The whole blob is read although only 16 bytes are shown, which leaves the reader at the
        // next item.
        std::string data = m_reader.readBytes(m_reader.readLongLength());
        show(std::to_string(data.size()) + " bytes: " + hexBytes(data, 16));
        return;
    }
    case ValueTag::ListBegin:
        show({});
        // Elements have no name, so each shows the offset of its own tag.
        while (m_reader.peekByte() != 0)
            value(depth + 1, "-", at());
        line(at(), depth, "End");
        m_reader.readByte();
        return;
    case ValueTag::Collection:
        show({});
        collection(depth + 1);
        return;
    }
}

void StreamDump::collection(int depth)
{
    while (m_reader.peekByte() != 0) {
        std::uint64_t start = at();
        std::string head = "item";
        // The integer before an item is optional; any other byte stays unread for the ListBegin
        // check below.
        if (ValueTag tag = static_cast<ValueTag>(m_reader.peekByte()); isIntegerTag(tag)) {
            m_reader.readByte();
            head += " " + std::to_string(m_reader.readInteger(tag));
        }
        if (m_reader.readTag() != ValueTag::ListBegin)
            damaged("collection item does not open with ListBegin");
        line(start, depth, head);
        while (m_reader.peekByte() != 0) {
            std::uint64_t entry = at();
            std::string property = platform::toUtf8(m_reader.readShortString());
            value(depth + 1, property + " =", entry);
        }
        line(at(), depth, "End");
        m_reader.readByte();
    }
    // The caller passes a depth one below the collection's own line, so one less lines this End up
    // with that line.
    line(at(), depth - 1, "End");
    m_reader.readByte();
}

void StreamDump::line(std::uint64_t offset, int depth, const std::string& text)
{
    m_text += hex(offset, 4) + "  " + std::string(2 * static_cast<std::size_t>(depth), ' ') + text + "\n";
}

// The offset is wherever the reader stands at the call, so a check made after reading reports the
// position behind what it read.
void StreamDump::damaged(std::string reason) { throw Damage{at(), std::move(reason)}; }

} // namespace velmora::stream
