#pragma once

#include "stream/ReadError.h"
#include "stream/ReadMessages.h"
#include "stream/WireFormat.h"

#include <memory>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace velmora::platform {
class ByteSource;
} // namespace velmora::platform

namespace velmora::stream {

// The source ended inside a piece of `needed` bytes that began at `offset`.
class StreamEndError : public ReadError {
public:
    StreamEndError(std::uint64_t offset, std::size_t needed)
        : ReadError(messages::streamReadError.text()), m_offset(offset), m_needed(needed) {}
    std::uint64_t offset() const { return m_offset; }
    std::size_t needed() const { return m_needed; }

private:
    std::uint64_t m_offset;
    std::size_t m_needed;
};

// A long length at `offset` was negative.
class NegativeLengthError : public ReadError {
public:
    NegativeLengthError(std::uint64_t offset, std::int32_t length)
        : ReadError(messages::streamReadError.text()), m_offset(offset), m_length(length) {}
    std::uint64_t offset() const { return m_offset; }
    std::int32_t length() const { return m_length; }

private:
    std::uint64_t m_offset;
    std::int32_t m_length;
};

// Reads the primitive forms of a component stream and the payloads of its
// tags from a byte source, through a buffer of BufferSize bytes that it
// fills by reading ahead (large, so that a big file is read in a few large
// reads). finish() moves the source back over what was read ahead
// but not consumed, so that the source stands right after the last byte
// consumed. A source that has no more bytes when some are needed fails
// with StreamEndError ("Stream read error").
class ByteReader {
public:
    static constexpr std::size_t BufferSize = std::size_t{256} * 1024;

    explicit ByteReader(platform::ByteSource& source);
    ByteReader(const ByteReader&) = delete;
    ByteReader& operator=(const ByteReader&) = delete;

    void finish();
    // The number of bytes consumed so far.
    std::uint64_t position() const { return m_consumed; }

    // What is read ahead and not yet consumed, for a caller that passes over
    // many small items where they lie; consume(n) takes n of those bytes.
    std::string_view buffered() const { return {m_buffer.get() + m_pos, m_end - m_pos}; }
    void consume(std::size_t n)
    {
        m_pos += n;
        m_consumed += n;
    }
    // Goes back to `position`, one already consumed, to read on from there
    // again: within what is read ahead, or by moving the source back.
    void rewindTo(std::uint64_t position);

    std::uint8_t peekByte();
    std::uint8_t readByte();
    ValueTag readTag() { return static_cast<ValueTag>(readByte()); }
    // Reads what is there in pieces rather than reserving the announced
    // length first, so a damaged length costs no more memory than the
    // source holds.
    std::string readBytes(std::size_t n);
    // The same, appended to `out`.
    void appendBytes(std::string& out, std::size_t n);
    void skipBytes(std::size_t n);
    std::uint64_t readLittleEndian(int bytes);

    std::string readShortString();
    // Fails with NegativeLengthError for a negative length.
    std::size_t readLongLength();

    // The payload of Int8, Int16, Int32 or Int64, sign-extended.
    std::int64_t readInteger(ValueTag tag);
    // The payload of Utf16 after its length: `units` code units.
    std::u16string readUtf16(std::size_t units);
    // Skips a payload that holds no values (every form but Values and
    // Items, which the caller walks value by value).
    void skipFlatPayload(const TagInfo& tag);

private:
    void fill(std::uint64_t pieceStart, std::size_t needed);

    platform::ByteSource& m_source;
    std::unique_ptr<char[]> m_buffer;
    std::size_t m_pos = 0;
    std::size_t m_end = 0;
    std::uint64_t m_consumed = 0;
};

} // namespace velmora::stream
