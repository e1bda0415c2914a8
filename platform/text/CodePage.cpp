#include "platform/text/CodePage.h"

#include "platform/text/CodePageTables.h"
#include "platform/text/Utf8.h"

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace velmora::platform {

namespace {

// Byte for every BMP code unit from U+0080 up; 0 means the page has no byte
// for it (byte 0 is U+0000, which never reaches this table). A full table
// keeps the conversion of a large document to one load per character.
using ReverseTable = std::array<std::uint8_t, 0x10000>;

std::unique_ptr<ReverseTable> buildReverse(CodePage page)
{
    auto table = std::make_unique<ReverseTable>();
    table->fill(0);
    const UpperHalf& half = upperHalf(page);
    for (std::size_t i = 0; i < half.size(); ++i)
        (*table)[half[i]] = static_cast<std::uint8_t>(0x80 + i);
    return table;
}

template <CodePage Page>
const ReverseTable& reverseTableOf()
{
    static const std::unique_ptr<ReverseTable> table = buildReverse(Page);
    return *table;
}

const ReverseTable& reverseTable(CodePage page)
{
    switch (page) {
    case CodePage::Windows1252: return reverseTableOf<CodePage::Windows1252>();
    case CodePage::Windows1250: return reverseTableOf<CodePage::Windows1250>();
    case CodePage::Windows1251: return reverseTableOf<CodePage::Windows1251>();
    case CodePage::Windows1253: return reverseTableOf<CodePage::Windows1253>();
    case CodePage::Windows1254: return reverseTableOf<CodePage::Windows1254>();
    case CodePage::Windows1255: return reverseTableOf<CodePage::Windows1255>();
    case CodePage::Windows1256: return reverseTableOf<CodePage::Windows1256>();
    case CodePage::Windows1257: return reverseTableOf<CodePage::Windows1257>();
    case CodePage::Windows874: return reverseTableOf<CodePage::Windows874>();
    }
    return reverseTableOf<CodePage::Windows1252>();
}

bool isHighSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool isLowSurrogate(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// Calls emit with the byte of each character of text, or with -1 for one the
// page lacks. fromUtf16 and fitsCodePage share it so that they can never
// disagree on what counts as one character.
template <typename Emit>
void forEachByte(std::u16string_view text, CodePage page, Emit&& emit)
{
    const ReverseTable& reverse = reverseTable(page);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i];
        if (unit < 0x80) {
            emit(static_cast<int>(unit));
        } else if (isHighSurrogate(unit) || isLowSurrogate(unit)) {
            // No page holds a character outside the BMP; a pair is skipped
            // whole so it yields a single '?'.
            if (isHighSurrogate(unit) && i + 1 < text.size() && isLowSurrogate(text[i + 1]))
                ++i;
            emit(-1);
        } else {
            const std::uint8_t byte = reverse[unit];
            emit(byte == 0 ? -1 : static_cast<int>(byte));
        }
    }
}

} // namespace

std::u16string toUtf16(std::string_view bytes, CodePage page)
{
    const UpperHalf& half = upperHalf(page);
    std::u16string out(bytes.size(), u'\0');
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const auto byte = static_cast<std::uint8_t>(bytes[i]);
        out[i] = byte < 0x80 ? char16_t(byte) : half[byte - 0x80];
    }
    return out;
}

std::string fromUtf16(std::u16string_view text, CodePage page)
{
    // Never more bytes than code units; writing through a pointer keeps the
    // loop free of capacity checks on large documents.
    std::string out(text.size(), '\0');
    char* next = out.data();
    forEachByte(text, page, [&](int byte) { *next++ = byte < 0 ? '?' : static_cast<char>(byte); });
    out.resize(static_cast<std::size_t>(next - out.data()));
    return out;
}

bool fitsCodePage(std::u16string_view text, CodePage page)
{
    bool fits = true;
    forEachByte(text, page, [&](int byte) { fits = fits && byte >= 0; });
    return fits;
}

std::string toUtf8(std::string_view bytes, CodePage page)
{
    return utf8FromUtf16(toUtf16(bytes, page));
}

std::string fromUtf8(std::string_view utf8, CodePage page)
{
    std::string out;
    appendFromUtf8(out, utf8, page);
    return out;
}

void appendFromUtf8(std::string& out, std::string_view utf8, CodePage page)
{
    // Never more characters than bytes; written through a pointer, as
    // fromUtf16 does. A character beyond the BMP (a surrogate pair in UTF-16)
    // is one '?', and so is U+FFFD, which no page holds.
    const ReverseTable& reverse = reverseTable(page);
    const std::size_t at = out.size();
    out.resize(at + utf8.size());
    char* next = out.data() + at;
    for (std::size_t pos = 0; pos < utf8.size();) {
        const auto byte = static_cast<std::uint8_t>(utf8[pos]);
        if (byte < 0x80) {
            *next++ = static_cast<char>(byte);
            ++pos;
            continue;
        }
        const char32_t cp = decodeUtf8(utf8, pos);
        const std::uint8_t mapped = cp < 0x10000 ? reverse[cp] : 0;
        *next++ = mapped == 0 ? '?' : static_cast<char>(mapped);
    }
    out.resize(static_cast<std::size_t>(next - out.data()));
}

namespace {

// The length of well-formed UTF-8 of one- to three-byte forms, many bytes
// at a time with no branch on the bytes: one character for each byte that
// does not continue a form. Nothing when the text holds anything else (an
// ill-formed sequence, a lead whose second byte is narrowed, a four-byte
// form), which only a walk through the text measures right.
//
// Each block of bytes gives masks of its continuation bytes, its leads and
// its three-byte leads; the leads say which bytes must continue (the next
// one, and the one after for a three-byte lead), and the text is well
// formed when exactly those do, none past its end, and no banned lead
// (C0, C1, E0, ED, F0 and above) is there.
#if defined(__SSE2__)

std::optional<std::size_t> lengthOfWellFormedUtf8(const unsigned char* text, std::size_t size)
{
    const __m128i zero = _mm_setzero_si128();
    const auto mask = [](__m128i v) { return static_cast<std::uint32_t>(_mm_movemask_epi8(v)); };
    const auto equal = [](__m128i v, char c) { return _mm_cmpeq_epi8(v, _mm_set1_epi8(c)); };
    std::uint32_t wrong = 0;
    std::uint32_t carried = 0; // bytes of the next block that must continue
    __m128i continuing = zero;  // two sums of continuation bytes
    const __m128i positions = _mm_setr_epi8(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
    for (std::size_t at = 0; at < size; at += 16) {
        __m128i v;
        // The bytes at the start of the block that an earlier block took.
        std::size_t skip = 0;
        if (at + 16 <= size) {
            v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + at));
        } else if (size >= 16) {
            // The last sixteen bytes, so that no byte is copied.
            skip = at - (size - 16);
            v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + size - 16));
            carried <<= skip;
        } else {
            alignas(16) unsigned char tail[16] = {};
            std::memcpy(tail, text + at, size - at);
            v = _mm_load_si128(reinterpret_cast<const __m128i*>(tail));
        }
        const std::uint32_t taken = ~((1u << skip) - 1);
        const std::uint32_t bit7 = mask(v) & taken;
        if (bit7 == 0) {
            wrong |= carried;
            carried = 0;
            continue;
        }
        const __m128i v1 = _mm_add_epi8(v, v);   // bit 6 on top
        const __m128i v2 = _mm_add_epi8(v1, v1); // bit 5
        const __m128i v3 = _mm_add_epi8(v2, v2); // bit 4
        const std::uint32_t bit6 = mask(v1);
        const std::uint32_t bit5 = mask(v2);
        const std::uint32_t bit4 = mask(v3);
        const std::uint32_t continues = bit7 & ~bit6;
        const std::uint32_t lead = bit7 & bit6;
        const std::uint32_t lead3 = lead & bit5 & ~bit4;
        const __m128i banned = _mm_or_si128(equal(_mm_and_si128(v, _mm_set1_epi8(static_cast<char>(0xFE))), '\xC0'),
                                            _mm_or_si128(equal(v, '\xE0'), equal(v, '\xED')));
        const std::uint32_t expected = (lead << 1) | (lead3 << 2) | carried;
        wrong |= (lead & bit5 & bit4) | (mask(banned) & taken) | ((continues ^ expected) & 0xFFFFu);
        carried = expected >> 16;
        const __m128i counted = _mm_cmpgt_epi8(positions, _mm_set1_epi8(static_cast<char>(skip) - 1));
        const __m128i ones = _mm_and_si128(_mm_cmpeq_epi8(_mm_and_si128(v, _mm_set1_epi8(static_cast<char>(0xC0))),
                                                          _mm_set1_epi8(static_cast<char>(0x80))),
                                           _mm_and_si128(counted, _mm_set1_epi8(1)));
        continuing = _mm_add_epi64(continuing, _mm_sad_epu8(ones, zero));
    }
    if ((wrong | carried) != 0)
        return std::nullopt;
    const auto low = static_cast<std::uint64_t>(_mm_cvtsi128_si64(continuing));
    const auto high = static_cast<std::uint64_t>(_mm_cvtsi128_si64(_mm_unpackhi_epi64(continuing, continuing)));
    return size - static_cast<std::size_t>(low + high);
}

#else

// Without the wide registers, the walk measures every text.
std::optional<std::size_t> lengthOfWellFormedUtf8(const unsigned char*, std::size_t) { return std::nullopt; }

#endif

} // namespace

std::size_t lengthFromUtf8(std::string_view utf8)
{
    // The steps of appendFromUtf8, one character each: counted in bulk for
    // the well-formed text that code pages' characters make, else walked.
    const auto* bytes = reinterpret_cast<const unsigned char*>(utf8.data());
    const std::size_t size = utf8.size();
    if (const std::optional<std::size_t> length = lengthOfWellFormedUtf8(bytes, size))
        return *length;
    // Plain ASCII is passed over eight bytes at a time, up to the first byte
    // above 7F; the well-formed two- and three-byte forms are counted where
    // they stand, and only the rest is decoded.
    const auto continues = [&](std::size_t at) { return at < size && (bytes[at] & 0xC0) == 0x80; };
    std::size_t length = 0;
    for (std::size_t pos = 0; pos < size;) {
        if (pos + 8 <= size) {
            std::uint64_t word = 0;
            std::memcpy(&word, bytes + pos, 8);
            const std::uint64_t high = word & 0x8080808080808080u;
            if (high == 0) {
                pos += 8;
                length += 8;
                continue;
            }
            if constexpr (std::endian::native == std::endian::little) {
                const auto ascii = static_cast<std::size_t>(std::countr_zero(high) / 8);
                pos += ascii;
                length += ascii;
            }
        }
        const unsigned char lead = bytes[pos];
        if (lead < 0x80)
            ++pos;
        else if (lead >= 0xC2 && lead <= 0xDF && continues(pos + 1))
            pos += 2;
        else if (lead >= 0xE1 && lead <= 0xEF && lead != 0xED && continues(pos + 1) && continues(pos + 2))
            pos += 3;
        else
            decodeUtf8(utf8, pos);
        ++length;
    }
    return length;
}

CodePage codePageForCharset(int charset)
{
    struct Row {
        int charset;
        CodePage page;
    };
    // Character set values as fonts carry them.
    static constexpr Row rows[] = {
        {178, CodePage::Windows1256}, // ARABIC_CHARSET
        {161, CodePage::Windows1253}, // GREEK_CHARSET
        {177, CodePage::Windows1255}, // HEBREW_CHARSET
        {204, CodePage::Windows1251}, // RUSSIAN_CHARSET
        {162, CodePage::Windows1254}, // TURKISH_CHARSET
        {186, CodePage::Windows1257}, // BALTIC_CHARSET
        {238, CodePage::Windows1250}, // EASTEUROPE_CHARSET
        {222, CodePage::Windows874},  // THAI_CHARSET
    };
    for (const Row& row : rows) {
        if (row.charset == charset)
            return row.page;
    }
    return CodePage::Windows1252;
}

} // namespace velmora::platform
