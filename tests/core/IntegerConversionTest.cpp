/*
 * Checks how typed text becomes a signed 32-bit integer and what is thrown when it can't. A table
 * of texts is run for values and error type, then a few bad texts are run again for the exact
 * message.
 */
#include "core/ConvertError.h"
#include "core/IntegerConversion.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

using velmora::core::ConvertError;
using velmora::core::strToInt;

namespace {

struct Case {
    // A std::string rather than a C string, so that a case can hold a zero byte: "5" followed by
    // one must fail, where a C string would end at the valid "5".
    std::string text;
    std::optional<std::int32_t> expected; // nullopt: a conversion error
};

// Decimal stops at the signed range, but hexadecimal may fill all 32 bits: "$FFFFFFFF" is -1, and
// the sign in "-$FFFFFFFF" then negates that to 1. Blanks are accepted only in front, and a tab is
// not a blank.
const Case cases[] = {
    // ok
    {"5", 5},
    {"0", 0},
    {"007", 7},
    {"-0", 0},
    {" 12", 12},
    {"   +12", 12},
    {"-2147483648", INT32_MIN},
    {"2147483647", INT32_MAX},
    {"$10", 16},
    {"x1f", 31},
    {"X1F", 31},
    {"0x7FFFFFFF", INT32_MAX},
    {"0Xff", 255},
    {"-$10", -16},
    {" -0x10", -16},
    {"$80000000", INT32_MIN},  // hexadecimal wraps to negative
    {"$FFFFFFFF", -1},
    {"-$FFFFFFFF", 1},
    {"$00000001", 1},
    // out of range
    {"2147483648", std::nullopt},
    {"-2147483649", std::nullopt},
    {"99999999999999999999999", std::nullopt},
    {"$123456789", std::nullopt},  // nine hexadecimal digits
    // corrupt
    {"", std::nullopt},
    {"abc", std::nullopt},
    {"12 ", std::nullopt},
    {"1 2", std::nullopt},
    {"+", std::nullopt},
    {"-", std::nullopt},
    {"+-1", std::nullopt},
    {"0x", std::nullopt},
    {"$", std::nullopt},
    {"$ 1", std::nullopt},
    {"$G", std::nullopt},
    {"1x", std::nullopt},
    {"0$1", std::nullopt},
    {"\t5", std::nullopt},
    {std::string("5\0", 2), std::nullopt},
};

} // namespace

TEST(IntegerConversion, Table)
{
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.text));
        if (c.expected) {
            EXPECT_EQ(strToInt(c.text), *c.expected);
        } else {
            EXPECT_THROW(strToInt(c.text), ConvertError);
        }
    }
}

// The message quotes the whole text as typed, leading blanks included.
TEST(IntegerConversion, ErrorMessageQuotesTheWholeText)
{
    const std::pair<std::string, std::string> messages[] = {
        {"abc", "'abc' is not a valid integer value"},
        {"", "'' is not a valid integer value"},
        {" 12 ", "' 12 ' is not a valid integer value"},
        {"caf\xE9", "'caf\xE9' is not a valid integer value"},
    };
    for (const auto& [text, expected] : messages) {
        // Caught by hand because EXPECT_THROW would check the type but not the message.
        try {
            strToInt(text);
            ADD_FAILURE() << "no error for " << text;
        } catch (const ConvertError& error) {
            EXPECT_EQ(error.message(), expected);
        }
    }
}
