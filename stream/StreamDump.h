#pragma once

#include "platform/io/MemorySource.h"
#include "stream/ByteReader.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace velmora::stream {

// A readable account of any component stream, for looking into preservation
// files and built-in layouts: one line per record head, property entry, list
// element and end byte, each with its offset (an entry's is that of its
// name), the tags by name and the values decoded. It needs no class
// information, so it reads streams of classes this program does not know; a
// damaged stream is told up to the damage, then a last line says where and
// what went wrong. Text is shown as UTF-8.
class StreamDump {
public:
    explicit StreamDump(std::string_view bytes);

    const std::string& text() const { return m_text; }
    // False when the stream is damaged or cut off.
    bool complete() const { return m_complete; }

private:
    struct Damage {
        std::uint64_t offset;
        std::string reason;
    };

    void record(int depth);
    // A value whose line shows `start`: its entry's offset, or its own.
    void value(int depth, const std::string& label, std::uint64_t start);
    void collection(int depth);
    void line(std::uint64_t offset, int depth, const std::string& text);
    std::uint64_t at() const { return m_reader.position(); }
    [[noreturn]] void damaged(std::string reason);

    std::size_t m_size;
    platform::MemorySource m_source;
    ByteReader m_reader;
    std::string m_text;
    bool m_complete = false;
};

} // namespace velmora::stream
