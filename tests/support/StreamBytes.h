#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <string>
#include <string_view>

// Spelling component streams in tests: raw bytes, short strings, little-
// endian integers and property entries, joined with +.
namespace velmora::test {

inline std::string bytes(std::initializer_list<int> list)
{
    std::string out;
    for (int b : list)
        out += static_cast<char>(b);
    return out;
}

// A short string: one length byte, then the bytes.
inline std::string str(std::string_view text) { return static_cast<char>(text.size()) + std::string(text); }

inline std::string le32(std::int32_t value)
{
    auto v = static_cast<std::uint32_t>(value);
    return bytes({int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF), int(v >> 24)});
}

inline std::string text8(std::string_view text) { return bytes({0x06}) + str(text); }
inline std::string symbol(std::string_view name) { return bytes({0x07}) + str(name); }
inline std::string int8(int value) { return bytes({0x02, value & 0xFF}); }

// A property entry: the name, then the value's bytes.
inline std::string entry(std::string_view name, const std::string& value) { return str(name) + value; }

// `piece` `count` times over: the records of a wide or deep tree.
inline std::string repeated(const std::string& piece, std::size_t count)
{
    std::string out;
    out.reserve(piece.size() * count);
    for (std::size_t i = 0; i < count; ++i)
        out += piece;
    return out;
}

inline const std::string signature = "TPF0";
inline const std::string end = std::string(1, '\0');

inline std::string hex(std::string_view data)
{
    std::string out;
    char digits[4];
    for (char c : data) {
        std::snprintf(digits, sizeof digits, "%02X ", static_cast<unsigned char>(c));
        out += digits;
    }
    return out;
}

} // namespace velmora::test
