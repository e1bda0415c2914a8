/*
 * Builds the head and the tail that enclose a draft's text, and parses a whole draft back. Writer
 * and reader share the magic line and draftTail, but the order of the fields is written out in
 * both draftHead and readDraft and must stay the same. Reading moves one offset, `at`, past each
 * length and field in turn, and the first mismatch gives nothing.
 */
#include "core/DraftFile.h"

#include "platform/io/FileIdentity.h"

#include <charconv>

namespace velmora::core {

namespace {

constexpr std::string_view magic = "Velmora draft 1\n";

void appendField(std::string& out, std::string_view field)
{
    out += std::to_string(field.size());
    out += '\n';
    out += field;
    out += '\n';
}

// Reads "LENGTH LF" at `at`; the length must leave room for its bytes.
std::optional<std::size_t> readLength(std::string_view bytes, std::size_t& at)
{
    const std::size_t end = bytes.find('\n', at);
    // A 64-bit number has at most 20 decimal digits; an empty or longer length is refused.
    if (end == std::string_view::npos || end == at || end - at > 20)
        return std::nullopt;
    std::uint64_t length = 0;
    const auto [stop, error] = std::from_chars(bytes.data() + at, bytes.data() + end, length);
    // The room left is found by subtraction, so a huge length cannot overflow. "12a" is refused
    // because `stop` falls short of the LF.
    if (error != std::errc() || stop != bytes.data() + end || length > bytes.size() - end - 1)
        return std::nullopt;
    at = end + 1;
    return static_cast<std::size_t>(length);
}

// Reads "LENGTH LF BYTES LF" at `at` and gives the bytes' place.
std::optional<std::string_view> readField(std::string_view bytes, std::size_t& at)
{
    const std::optional<std::size_t> length = readLength(bytes, at);
    if (!length || at + *length >= bytes.size() || bytes[at + *length] != '\n')
        return std::nullopt;
    const std::string_view field = bytes.substr(at, *length);
    at += *length + 1;
    return field;
}

} // namespace

std::string draftHead(const DraftNames& names, std::uint64_t textLength)
{
    std::string out(magic);
    appendField(out, names.nomFichier);
    appendField(out, names.chosen);
    appendField(out, names.file);
    out += std::to_string(textLength);
    out += '\n';
    return out;
}

// The leading LF closes the text and is not part of the digest.
std::string draftTail(std::uint64_t checksum)
{
    char digits[17];
    static constexpr char hex[] = "0123456789abcdef";
    // Filled from the right, so leading zeros stay: 0x1f gives fourteen zeros, then "1f".
    for (int i = 15; i >= 0; --i, checksum >>= 4)
        digits[i] = hex[checksum & 15];
    digits[16] = '\n';
    return "\n" + std::string(digits, 17);
}

std::optional<Draft> readDraft(std::string bytes)
{
    const std::string_view all(bytes);
    if (!all.starts_with(magic))
        return std::nullopt;
    std::size_t at = magic.size();
    Draft draft;
    for (std::string* name : {&draft.names.nomFichier, &draft.names.chosen, &draft.names.file}) {
        const std::optional<std::string_view> field = readField(all, at);
        if (!field)
            return std::nullopt;
        *name = std::string(*field);
    }
    // The 18 below is the size of draftTail: LF, 16 digits, LF.
    const std::optional<std::size_t> length = readLength(all, at);
    // The text, then exactly the tail of its checksum.
    if (!length || all.size() - at != *length + 18)
        return std::nullopt;
    platform::ContentDigest checksum;
    checksum.add(all.substr(0, at + *length));
    if (all.substr(at + *length) != draftTail(checksum.value()))
        return std::nullopt;
    // `all` must not be used from here on; the names were copied out before, and the text reuses
    // the buffer.
    bytes.erase(0, at);
    bytes.resize(*length);
    draft.text = std::move(bytes);
    return draft;
}

} // namespace velmora::core
