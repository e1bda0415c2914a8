/*
 * Answers lookups between stream bytes, value tags and the identifiers written as a bare tag. A
 * byte reaches its row by plain indexing, which holds because a compile-time check ties each row's
 * position to its tag's value. Identifiers and bare tags are matched by walking the header's short
 * list in either direction.
 */
#include "stream/WireFormat.h"

#include "platform/model/TypeInfo.h"

namespace velmora::stream {

namespace {

// The size counts the bytes after the tag: Int32 has 4, True has 0 because the tag is the whole
// value.
constexpr TagInfo tags[]{
    {ValueTag::End, "End", Payload::Fixed, 0},
    {ValueTag::ListBegin, "ListBegin", Payload::Values},
    {ValueTag::Int8, "Int8", Payload::Fixed, 1},
    {ValueTag::Int16, "Int16", Payload::Fixed, 2},
    {ValueTag::Int32, "Int32", Payload::Fixed, 4},
    {ValueTag::Float80, "Float80", Payload::Fixed, 10},
    {ValueTag::Text8, "Text8", Payload::ShortLength},
    {ValueTag::Symbol, "Symbol", Payload::ShortLength},
    {ValueTag::False, "False", Payload::Fixed, 0},
    {ValueTag::True, "True", Payload::Fixed, 0},
    {ValueTag::Blob, "Blob", Payload::LongLength},
    {ValueTag::Set, "Set", Payload::ShortStrings},
    {ValueTag::Text32, "Text32", Payload::LongLength},
    {ValueTag::Nil, "Nil", Payload::Fixed, 0},
    {ValueTag::Collection, "Collection", Payload::Items},
    {ValueTag::Float32, "Float32", Payload::Fixed, 4},
    {ValueTag::Currency, "Currency", Payload::Fixed, 8},
    {ValueTag::DateTime, "DateTime", Payload::Fixed, 8},
    {ValueTag::Utf16, "Utf16", Payload::Utf16Units},
    {ValueTag::Int64, "Int64", Payload::Fixed, 8},
    {ValueTag::Utf8, "Utf8", Payload::LongLength},
};

// The rows stand in the order of their tags' values.
constexpr bool inTagOrder()
{
    for (std::size_t i = 0; i < std::size(tags); ++i) {
        if (static_cast<std::size_t>(tags[i].tag) != i)
            return false;
    }
    return true;
}
static_assert(inTagOrder());

} // namespace

// The 21 rows cover 0x00 to 0x14, so 0x14 gives the Utf8 row and 0x15 gives null.
const TagInfo* tagInfo(std::uint8_t byte) { return byte < std::size(tags) ? &tags[byte] : nullptr; }

std::optional<ValueTag> bareTagOf(std::string_view identifier)
{
    for (const BareIdentifier& bare : bareIdentifiers) {
        if (platform::sameName(bare.name, identifier))
            return bare.tag;
    }
    return std::nullopt;
}

std::optional<std::string_view> bareIdentifierOf(ValueTag tag)
{
    // End also closes lists, yet here it gives "Null"; the caller must know that a value is
    // expected.
    for (const BareIdentifier& bare : bareIdentifiers) {
        if (bare.tag == tag)
            return bare.name;
    }
    return std::nullopt;
}

} // namespace velmora::stream
