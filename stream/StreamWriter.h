#pragma once

#include "platform/model/ValueFiler.h"
#include "stream/WireFormat.h"

#include <cstring>
#include <memory>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace velmora::platform {
class ByteSink;
class Component;
class Persistent;
struct PropertyInfo;
} // namespace velmora::platform

namespace velmora::stream {

// Writes one component tree as a component stream: the signature, then the
// root's record with every owned component nested as the tree says. The
// bytes go through a buffer of BufferSize bytes that is handed to the sink
// whenever it is full and once more at the end, also when writing fails
// part-way, so the sink keeps everything written before the failure. The
// buffer is large, so that the lines of a big memo reach the file in a few
// large writes, as a file copy's do; from the second full buffer on, a
// thread of the writer's own hands them to the sink while the next one
// fills, one at a time and in order, and the last piece goes from the
// calling thread once those are in. A sink that accepts fewer bytes than it
// is given fails the write with "Stream write error", at the latest when
// the next buffer is handed on.
//
// Custom properties write their one value through the ValueWriter side.
class StreamWriter final : public platform::ValueWriter {
public:
    static constexpr std::size_t BufferSize = std::size_t{256} * 1024;

    explicit StreamWriter(platform::ByteSink& sink);
    // Hands what is still buffered to the sink; a failure here is swallowed,
    // since a destructor may run while another failure is on its way.
    ~StreamWriter() override;

    StreamWriter(const StreamWriter&) = delete;
    StreamWriter& operator=(const StreamWriter&) = delete;

    // Writes the signature and the root's record, then flushes. The root is the
    // lookup root of handler names and references.
    void writeRoot(platform::Component& root);

    // Hands the buffer to the sink. Called by writeRoot; after a refused
    // write it does nothing more, so no bytes follow a gap in the sink.
    void finish();

    // ValueWriter: the pieces a custom property writes its value with.
    void writeInteger(std::int64_t value) override;
    void writeIdent(std::string_view name) override;
    void writeStringLine(std::string_view line) override;
    void writeListBegin() override;
    void writeListEnd() override;
    void writeBlob(std::string_view bytes) override;

private:
    void writeRecord(platform::Component& component);
    void writeProperties(const platform::Persistent& object, const std::string& prefix);
    void writeProperty(const platform::Persistent& object, const platform::PropertyInfo& property,
                       const std::string& prefix);
    bool isDefault(const platform::Persistent& object, const platform::PropertyInfo& property) const;
    std::string referenceText(const platform::Component& component) const;

    void writeText(std::string_view text);
    void writeSingleByteText(std::string_view text);
    void writeSet(const platform::PropertyInfo& property, std::int64_t mask);
    void writeShortString(std::string_view text);
    void writeLongLength(std::size_t length);
    void writeTag(ValueTag tag);
    void writeLittleEndian(std::uint64_t value, int bytes);
    void writeBytes(const char* data, std::size_t n)
    {
        if (n <= BufferSize - m_used) {
            if (n > 0) // an empty text may have no data at all
                std::memcpy(m_buffer.get() + m_used, data, n);
            m_used += n;
        } else {
            writeBytesInPieces(data, n);
        }
    }
    void writeBytes(std::string_view bytes) { writeBytes(bytes.data(), bytes.size()); }
    void writeBytesInPieces(const char* data, std::size_t n);
    // Hands the buffer on unless `n` more bytes fit.
    void makeRoom(std::size_t n);
    // Hands a full buffer on: on the writer's thread from the second on.
    void handOn();
    void flush();

    // Waits until the writer's thread has handed on the buffer it holds,
    // and throws what that failed with.
    void awaitHandoff();

    class Handoff;
    platform::ByteSink& m_sink;
    platform::Component* m_root = nullptr;
    std::unique_ptr<char[]> m_buffer;
    std::unique_ptr<Handoff> m_handoff;
    std::size_t m_used = 0;
    bool m_failed = false;
};

} // namespace velmora::stream
