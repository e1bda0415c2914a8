/*
 * Turns the locale's time pattern into a LongTimeFormat and writes times with it. tokenize cuts
 * the pattern into fields and literals, and parseTimePattern reads the format off their positions:
 * the hour gives the clock and its digits, the text between hour and minute the separator, and the
 * marker its side and gap. Formatting then needs only the LongTimeFormat, not the pattern, so it
 * shows hour, minute and second in that order whatever the pattern held.
 */
#include "core/TimeFormat.h"

#include "platform/text/CodePage.h"
#include "platform/text/Utf8.h"

#include <algorithm>
#include <clocale>
#include <ctime>
#include <langinfo.h>
#include <optional>
#include <vector>

namespace velmora::core {

namespace {

enum class Field { Literal, Hour, Minute, Second, Marker };

// `literal` counts only for Literal tokens, `clock` and `digits` only for Hour tokens.
struct Token {
    Field field;
    std::string literal;
    HourClock clock = HourClock::TwentyFourHour;
    HourDigits digits = HourDigits::LeadingZero;
};

Token fieldToken(Field field, HourClock clock = HourClock::TwentyFourHour,
                 HourDigits digits = HourDigits::LeadingZero)
{
    return {field, std::string(), clock, digits};
}

// Splits a pattern into fields and the literal text between them. Composite
// conversions are expanded first; flags, widths and the E and O modifiers are
// read past, and "-" or "_" (no zero padding) mark an hour without its
// leading zero. Conversions that are not part of a time of day count as
// literal text, which is where they would show.
std::vector<Token> tokenize(std::string_view pattern, std::string_view twelveHourPattern, int depth = 0)
{
    std::vector<Token> tokens;
    // Neighbouring literals are merged, so two Literal tokens never stand side by side.
    const auto addLiteral = [&](std::string_view text) {
        if (tokens.empty() || tokens.back().field != Field::Literal)
            tokens.push_back(fieldToken(Field::Literal));
        tokens.back().literal += text;
    };
    // The literals of an expansion go through addLiteral too, so that they merge with the text
    // around the conversion.
    const auto addExpansion = [&](std::string_view expansion) {
        for (Token& token : tokenize(expansion, twelveHourPattern, depth + 1)) {
            if (token.field == Field::Literal)
                addLiteral(token.literal);
            else
                tokens.push_back(std::move(token));
        }
    };

    std::size_t i = 0;
    while (i < pattern.size()) {
        // An ordinary character, or a "%" that ends the pattern, stands for itself.
        if (pattern[i] != '%' || i + 1 >= pattern.size()) {
            addLiteral(pattern.substr(i, 1));
            ++i;
            continue;
        }
        // The "%" is remembered so that a conversion kept as literal text keeps its flags and
        // width as well.
        const std::size_t start = i++;
        bool unpadded = false;
        while (i < pattern.size() && std::string_view("-_0^#").find(pattern[i]) != std::string_view::npos) {
            unpadded = unpadded || pattern[i] == '-' || pattern[i] == '_';
            ++i;
        }
        while (i < pattern.size() && pattern[i] >= '0' && pattern[i] <= '9')
            ++i;
        if (i < pattern.size() && (pattern[i] == 'E' || pattern[i] == 'O'))
            ++i;
        // The pattern ended inside a conversion, as in "%-": what there is of it becomes literal
        // text.
        if (i >= pattern.size()) {
            addLiteral(pattern.substr(start));
            break;
        }
        const char conversion = pattern[i++];
        const HourDigits padded = unpadded ? HourDigits::NoLeadingZero : HourDigits::LeadingZero;
        switch (conversion) {
        case 'H': tokens.push_back(fieldToken(Field::Hour, HourClock::TwentyFourHour, padded)); break;
        case 'k': tokens.push_back(fieldToken(Field::Hour, HourClock::TwentyFourHour, HourDigits::NoLeadingZero)); break;
        case 'I': tokens.push_back(fieldToken(Field::Hour, HourClock::TwelveHour, padded)); break;
        case 'l': tokens.push_back(fieldToken(Field::Hour, HourClock::TwelveHour, HourDigits::NoLeadingZero)); break;
        case 'M': tokens.push_back(fieldToken(Field::Minute)); break;
        case 'S': tokens.push_back(fieldToken(Field::Second)); break;
        case 'p':
        case 'P': tokens.push_back(fieldToken(Field::Marker)); break;
        // "%X" gets a fixed 24-hour form here, not the locale's own.
        case 'T':
        case 'X': addExpansion("%H:%M:%S"); break;
        case 'R': addExpansion("%H:%M"); break;
        // With "%r" inside twelveHourPattern, the second level takes the fixed pattern below,
        // which holds no composite conversion, so the recursion ends.
        case 'r':
            // A locale's 12-hour pattern could name %r itself; one level of
            // expansion is all a real one needs.
            if (depth == 0 && !twelveHourPattern.empty())
                addExpansion(twelveHourPattern);
            else
                addExpansion("%I:%M:%S %p");
            break;
        case '%': addLiteral("%"); break;
        case 'n': addLiteral("\n"); break;
        case 't': addLiteral("\t"); break;
        default: addLiteral(pattern.substr(start, i - start)); break;
        }
    }
    return tokens;
}

// The first token of that kind counts; a field repeated later in the pattern is ignored.
std::optional<std::size_t> indexOf(const std::vector<Token>& tokens, Field field)
{
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        if (tokens[i].field == field)
            return i;
    }
    return std::nullopt;
}

// The literal text between two token positions, whichever comes first.
std::string literalBetween(const std::vector<Token>& tokens, std::size_t a, std::size_t b)
{
    std::string text;
    for (std::size_t i = std::min(a, b) + 1; i < std::max(a, b); ++i) {
        if (tokens[i].field == Field::Literal)
            text += tokens[i].literal;
    }
    return text;
}

// Locale texts come in the locale's own encoding, UTF-8 as a rule; the
// document takes them in the system code page.
std::string toCodePage(std::string_view text)
{
    // Text that is not valid UTF-8 is passed on byte for byte.
    return platform::isValidUtf8(text) ? platform::fromUtf8(text) : std::string(text);
}

// Takes 0 to 99; larger values would lose their hundreds.
std::string twoDigits(int value)
{
    return {static_cast<char>('0' + value / 10 % 10), static_cast<char>('0' + value % 10)};
}

} // namespace

// For "%I:%M:%S %p" the tokens are hour 0, ":" 1, minute 2, ":" 3, second 4, " " 5 and marker 6.
// That gives a 12-hour clock with a leading zero, the separator ":" from token 1, and the marker
// after the time with the gap " " from token 5.
LongTimeFormat parseTimePattern(std::string_view pattern, std::string_view twelveHourPattern,
                                std::string_view amMarker, std::string_view pmMarker)
{
    LongTimeFormat format;
    format.amMarker = std::string(amMarker);
    format.pmMarker = std::string(pmMarker);

    const std::vector<Token> tokens = tokenize(pattern, twelveHourPattern);
    const std::optional<std::size_t> hour = indexOf(tokens, Field::Hour);
    // Without an hour the clock, separator and marker place keep their defaults, but the given
    // markers are already set.
    if (!hour)
        return format;
    format.clock = tokens[*hour].clock;
    format.hourDigits = tokens[*hour].digits;

    // A minute that comes before the hour leaves the default ":". The text between minute and
    // second is not looked at, as formatLongTime uses one separator for both places.
    if (const std::optional<std::size_t> minute = indexOf(tokens, Field::Minute); minute && *minute > *hour)
        format.separator = literalBetween(tokens, *hour, *minute);

    if (const std::optional<std::size_t> marker = indexOf(tokens, Field::Marker)) {
        if (*marker < *hour) {
            format.markerPlace = MarkerPlace::BeforeTime;
            format.markerGap = literalBetween(tokens, *marker, *hour);
        } else {
            // The gap starts after the last minute or second before the marker. Measured from the
            // hour, "%I:%M:%S %p" would give ":: " instead of " ".
            std::size_t lastTimeField = *hour;
            for (std::size_t i = *hour; i < *marker; ++i) {
                if (tokens[i].field == Field::Minute || tokens[i].field == Field::Second)
                    lastTimeField = i;
            }
            format.markerPlace = MarkerPlace::AfterTime;
            format.markerGap = literalBetween(tokens, lastTimeField, *marker);
        }
    }
    return format;
}

LongTimeFormat longTimeFormatFromLocale()
{
    // This must come before the nl_langinfo calls, which read the locale in force. It changes
    // LC_TIME for the whole process, and if the environment names an unknown locale, the former
    // one stays.
    std::setlocale(LC_TIME, "");
    // toCodePage returns strings of its own, so a later nl_langinfo call cannot overwrite a text
    // already read.
    return parseTimePattern(toCodePage(nl_langinfo(T_FMT)), toCodePage(nl_langinfo(T_FMT_AMPM)),
                            toCodePage(nl_langinfo(AM_STR)), toCodePage(nl_langinfo(PM_STR)));
}

std::string formatLongTime(const LongTimeFormat& format, int hour, int minute, int second)
{
    int shownHour = hour;
    if (format.clock == HourClock::TwelveHour) {
        // Hours 0 and 12 both show as 12, and 13 shows as 1.
        shownHour = hour % 12;
        if (shownHour == 0)
            shownHour = 12;
    }

    // The leading zero matters only below 10: 9 gives "09" or "9", while 10 gives "10" either way.
    std::string time = format.hourDigits == HourDigits::LeadingZero || shownHour >= 10 ? twoDigits(shownHour)
                                                                                       : std::to_string(shownHour);
    time += format.separator;
    time += twoDigits(minute);
    time += format.separator;
    time += twoDigits(second);

    if (format.clock == HourClock::TwentyFourHour)
        return time;
    // The marker is chosen by the 24-hour value, not by shownHour: 0 takes the morning marker, 12
    // the afternoon one.
    const std::string& marker = hour < 12 ? format.amMarker : format.pmMarker;
    // An empty marker drops its gap too, so no stray blank is left beside the time.
    if (marker.empty())
        return time;
    return format.markerPlace == MarkerPlace::AfterTime ? time + format.markerGap + marker
                                                        : marker + format.markerGap + time;
}

std::string formatCurrentTime(const LongTimeFormat& format)
{
    const std::time_t now = std::time(nullptr);
    std::tm local {};
    localtime_r(&now, &local);
    return formatLongTime(format, local.tm_hour, local.tm_min, local.tm_sec);
}

} // namespace velmora::core
