/*
 * Parses an integer from left to right: spaces, a sign, a hexadecimal prefix, then digits up to
 * the end. Each refusal goes through fail, which quotes the whole input rather than the part left
 * to read. Both number bases gather an unsigned magnitude, and the sign is applied once at the
 * end.
 */
#include "core/IntegerConversion.h"

#include "core/ConvertError.h"

#include <string>

namespace velmora::core {

namespace {

constexpr std::size_t maxHexDigits = 8;
constexpr std::uint64_t decimalMagnitudeLimit = 2147483648u;

[[noreturn]] void fail(std::string_view text)
{
    throw ConvertError("'" + std::string(text) + "' is not a valid integer value");
}

int hexDigitValue(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

} // namespace

std::int32_t strToInt(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ')
        ++i;

    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }

    bool hex = false;
    if (i < text.size() && (text[i] == '$' || text[i] == 'x' || text[i] == 'X')) {
        hex = true;
        ++i;
    } else if (i + 1 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
        // A lone "0" is left to the decimal branch; "0x" alone leaves no digits and fails below.
        hex = true;
        i += 2;
    }

    const std::string_view digits = text.substr(i);
    if (digits.empty())
        fail(text);

    // The magnitude is gathered unsigned and negated modulo 2^32, which gives
    // the wrap of hexadecimal values and lets -2147483648 through.
    std::uint32_t magnitude = 0;
    if (hex) {
        // Eight digits fill 32 bits exactly, so the sum below cannot overflow; leading zeros count
        // towards the eight.
        if (digits.size() > maxHexDigits)
            fail(text);
        for (char c : digits) {
            const int value = hexDigitValue(c);
            if (value < 0)
                fail(text);
            magnitude = magnitude * 16 + static_cast<std::uint32_t>(value);
        }
    } else {
        std::uint64_t value = 0;
        for (char c : digits) {
            if (c < '0' || c > '9')
                fail(text);
            value = value * 10 + static_cast<std::uint64_t>(c - '0');
            // Checked after each digit, so that no length of input can overflow the 64 bits.
            if (value > decimalMagnitudeLimit)
                fail(text);
        }
        // 2147483648 fits a signed 32-bit integer only as a negative number.
        if (!negative && value == decimalMagnitudeLimit)
            fail(text);
        magnitude = static_cast<std::uint32_t>(value);
    }

    // "$FFFFFFFF" gives -1, and "-$FFFFFFFF" gives 0 - FFFFFFFF, which wraps to 1.
    const std::uint32_t bits = negative ? 0u - magnitude : magnitude;
    return static_cast<std::int32_t>(bits);
}

} // namespace velmora::core
