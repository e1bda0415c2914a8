#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace velmora::stream {

// The facts of the component stream's byte format, written once for the
// writer, the reader and the dump. Integers are little-endian two's
// complement; a short string is one length byte and that many bytes; a long
// length is a 4-byte signed integer.

// The first four bytes of every stream.
inline constexpr std::string_view Signature = "TPF0";

// The longest short string: names and identifiers are cut to it.
inline constexpr std::size_t MaxShortString = 255;

// A record may open with a byte from F0 up, whose low four bits are flags;
// a class name, which could be taken for one, is shorter than 240 bytes.
inline constexpr std::uint8_t PrefixMin = 0xF0;
enum PrefixFlag : std::uint8_t {
    PrefixExisting = 0x01,      // the component exists already and is found by name
    PrefixChildPosition = 0x02, // an integer value giving the child's position follows
    PrefixNestedRoot = 0x04,    // the component is the root of a nested tree
    // 0x08 is reserved.
};

// The tag byte that opens every value. No other byte value is a tag.
enum class ValueTag : std::uint8_t {
    End = 0x00,
    ListBegin = 0x01,
    Int8 = 0x02,
    Int16 = 0x03,
    Int32 = 0x04,
    Float80 = 0x05,
    Text8 = 0x06,
    Symbol = 0x07,
    False = 0x08,
    True = 0x09,
    Blob = 0x0A,
    Set = 0x0B,
    Text32 = 0x0C,
    Nil = 0x0D,
    Collection = 0x0E,
    Float32 = 0x0F,
    Currency = 0x10,
    DateTime = 0x11,
    Utf16 = 0x12,
    Int64 = 0x13,
    Utf8 = 0x14,
};

// What follows a tag.
enum class Payload {
    Fixed,        // `size` bytes (none for the bare tags)
    ShortLength,  // one length byte n, then n bytes
    LongLength,   // a long length n, then n bytes
    Utf16Units,   // a long length n, then 2n bytes of UTF-16
    ShortStrings, // short strings up to an empty one
    Values,       // values up to an End
    Items,        // collection items up to an End: an optional integer, then ListBegin, entries, End
};

struct TagInfo {
    ValueTag tag;
    std::string_view name;
    Payload payload;
    std::size_t size = 0; // Payload::Fixed only
};

// The tag of a byte, or null for a byte that is no tag.
const TagInfo* tagInfo(std::uint8_t byte);

constexpr bool isIntegerTag(ValueTag tag)
{
    return tag == ValueTag::Int8 || tag == ValueTag::Int16 || tag == ValueTag::Int32;
}

constexpr bool isTextTag(ValueTag tag)
{
    return tag == ValueTag::Text8 || tag == ValueTag::Text32 || tag == ValueTag::Utf8 || tag == ValueTag::Utf16;
}

// The identifiers that travel as a bare tag: compared without regard to
// case when written, read back in this spelling.
struct BareIdentifier {
    std::string_view name;
    ValueTag tag;
};
inline constexpr BareIdentifier bareIdentifiers[]{
    {"False", ValueTag::False}, {"True", ValueTag::True}, {"Null", ValueTag::End}, {"nil", ValueTag::Nil}};

// The bare tag of an identifier, if it has one.
std::optional<ValueTag> bareTagOf(std::string_view identifier);
// The identifier a bare tag stands for, if the tag is one.
std::optional<std::string_view> bareIdentifierOf(ValueTag tag);

} // namespace velmora::stream
