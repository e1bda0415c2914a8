/*
 * Decodes stream primitives from a buffer that fill() reloads once it is used up. The unread bytes
 * lie between m_pos and m_end, and m_consumed counts what callers have taken, so the source itself
 * stands m_end - m_pos bytes further on. Each operation that takes bytes moves m_pos and
 * m_consumed together, and finish() gives the unread rest back to the source.
 */
#include "stream/ByteReader.h"

#include "platform/io/ByteSource.h"

#include <algorithm>
#include <stdexcept>

namespace velmora::stream {

ByteReader::ByteReader(platform::ByteSource& source)
    : m_source(source), m_buffer(std::make_unique_for_overwrite<char[]>(BufferSize))
{
}

void ByteReader::finish()
{
    std::size_t unread = m_end - m_pos;
    m_pos = m_end = 0;
    if (unread > 0)
        m_source.seekBack(unread);
}

void ByteReader::rewindTo(std::uint64_t position)
{
    // The position must not lie beyond m_consumed, as the subtraction is unsigned. With 300
    // consumed, m_pos 40 and m_end 100, going back to 280 just lowers m_pos to 20; going back to
    // 200 exceeds the buffer, so the source moves back 100 plus the 60 unread bytes.
    const std::uint64_t back = m_consumed - position;
    if (back <= m_pos) {
        m_pos -= static_cast<std::size_t>(back);
    } else {
        m_source.seekBack(static_cast<std::size_t>(back + (m_end - m_pos)));
        m_pos = m_end = 0;
    }
    m_consumed = position;
}

std::uint8_t ByteReader::peekByte()
{
    fill(m_consumed, 1);
    return static_cast<std::uint8_t>(m_buffer[m_pos]);
}

std::uint8_t ByteReader::readByte()
{
    fill(m_consumed, 1);
    ++m_consumed;
    return static_cast<std::uint8_t>(m_buffer[m_pos++]);
}

std::string ByteReader::readBytes(std::size_t n)
{
    std::string bytes;
    appendBytes(bytes, n);
    return bytes;
}

void ByteReader::appendBytes(std::string& out, std::size_t n)
{
    // Kept fixed across refills, so that a StreamEndError names the start and full length of the
    // piece and not the point where the bytes ran out.
    const std::uint64_t start = m_consumed;
    for (std::size_t left = n; left > 0;) {
        fill(start, n);
        std::size_t take = std::min(left, m_end - m_pos);
        out.append(m_buffer.get() + m_pos, take);
        m_pos += take;
        m_consumed += take;
        left -= take;
    }
}

void ByteReader::skipBytes(std::size_t n)
{
    const std::uint64_t start = m_consumed;
    while (n > 0) {
        fill(start, n);
        std::size_t take = std::min(n, m_end - m_pos);
        m_pos += take;
        m_consumed += take;
        n -= take;
    }
}

std::uint64_t ByteReader::readLittleEndian(int bytes)
{
    std::uint64_t value = 0;
    // The lowest byte comes first: 34 12 in hexadecimal becomes 0x1234. A 64-bit result holds at
    // most 8 bytes.
    for (int i = 0; i < bytes; ++i)
        value |= std::uint64_t{readByte()} << (8 * i);
    return value;
}

std::string ByteReader::readShortString() { return readBytes(readByte()); }

std::size_t ByteReader::readLongLength()
{
    // Taken before the four length bytes are consumed, so the error points at the length itself.
    const std::uint64_t at = m_consumed;
    auto length = static_cast<std::int32_t>(readLittleEndian(4));
    if (length < 0)
        throw NegativeLengthError(at, length);
    return static_cast<std::size_t>(length);
}

std::int64_t ByteReader::readInteger(ValueTag tag)
{
    // Casting to the signed type of the same width first extends the sign: the single byte 0xFE
    // gives -2, not 254.
    switch (tag) {
    case ValueTag::Int8: return static_cast<std::int8_t>(readLittleEndian(1));
    case ValueTag::Int16: return static_cast<std::int16_t>(readLittleEndian(2));
    case ValueTag::Int32: return static_cast<std::int32_t>(readLittleEndian(4));
    case ValueTag::Int64: return static_cast<std::int64_t>(readLittleEndian(8));
    default: throw std::invalid_argument("not an integer tag");
    }
}

std::u16string ByteReader::readUtf16(std::size_t units)
{
    std::string bytes = readBytes(2 * units);
    std::u16string text(units, u'\0');
    for (std::size_t i = 0; i < units; ++i)
        text[i] = static_cast<char16_t>(static_cast<unsigned char>(bytes[2 * i]) |
                                        (static_cast<unsigned char>(bytes[2 * i + 1]) << 8));
    return text;
}

void ByteReader::skipFlatPayload(const TagInfo& tag)
{
    switch (tag.payload) {
    case Payload::Fixed: skipBytes(tag.size); return;
    case Payload::ShortLength: skipBytes(readByte()); return;
    case Payload::LongLength: skipBytes(readLongLength()); return;
    case Payload::Utf16Units: skipBytes(2 * readLongLength()); return;
    case Payload::ShortStrings:
        // The list ends at an empty string, a lone zero length byte, which is consumed too.
        while (!readShortString().empty()) {
        }
        return;
    case Payload::Values:
    case Payload::Items:
        return; // Values: the caller walks them.
    }
}

void ByteReader::fill(std::uint64_t pieceStart, std::size_t needed)
{
    // One unread byte is enough to return; `needed` serves only the error, so callers loop for
    // longer pieces.
    if (m_pos < m_end)
        return;
    m_pos = 0;
    m_end = m_source.read(m_buffer.get(), BufferSize);
    if (m_end == 0)
        throw StreamEndError(pieceStart, needed);
}

} // namespace velmora::stream
