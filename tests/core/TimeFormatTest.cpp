/*
 * Checks the long time format from both ends: a format and a time give the displayed text, and a
 * strftime-style locale pattern gives a format. The first two tests take these halves separately,
 * the third chains them, and the last reads the pattern from the C library under a locale set for
 * the purpose. Apart from that one the tests pass their patterns and markers in, so the machine's
 * locale has no part in them.
 */
#include "core/TimeFormat.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

using velmora::core::formatLongTime;
using velmora::core::HourClock;
using velmora::core::HourDigits;
using velmora::core::LongTimeFormat;
using velmora::core::longTimeFormatFromLocale;
using velmora::core::MarkerPlace;
using velmora::core::parseTimePattern;

namespace {

// The expected texts rest on the default format: 24-hour clock, hour with a leading zero, ":"
// between the parts. Changing a default breaks these cases.
LongTimeFormat french()
{
    return {};
}

// The separator, the marker texts and the gap stay at their defaults, which is where ":", "AM",
// "PM" and the blank in the expected texts come from.
LongTimeFormat twelveHour(MarkerPlace place, HourDigits digits)
{
    LongTimeFormat format;
    format.clock = HourClock::TwelveHour;
    format.hourDigits = digits;
    format.markerPlace = place;
    return format;
}

} // namespace

TEST(TimeFormat, FormatsWithFixedFormats)
{
    LongTimeFormat dotted;
    dotted.separator = ".";
    dotted.hourDigits = HourDigits::NoLeadingZero;
    LongTimeFormat noMarkers = twelveHour(MarkerPlace::AfterTime, HourDigits::NoLeadingZero);
    // Only the morning marker is emptied, so the case that uses this format needs an hour before
    // noon; at 3:04:05 a leftover gap would show as a blank at the end.
    noMarkers.amMarker.clear();

    struct Case {
        const char* what;
        LongTimeFormat format;
        int hour, minute, second;
        const char* expected;
    };
    // The hour digits setting touches the hour alone: 14:05:09 without a leading zero becomes
    // "2:05:09 PM", with minutes and seconds still two digits. On the 12-hour clock both 0 and 12
    // show as 12, and only the marker tells them apart.
    const Case cases[] = {
        {"24-hour", french(), 14, 5, 9, "14:05:09"},
        {"24-hour morning", french(), 7, 0, 0, "07:00:00"},
        {"24-hour midnight", french(), 0, 0, 0, "00:00:00"},
        {"no leading zero", dotted, 7, 30, 59, "7.30.59"},
        {"no leading zero, two-digit hour", dotted, 23, 59, 59, "23.59.59"},
        {"marker after", twelveHour(MarkerPlace::AfterTime, HourDigits::NoLeadingZero), 14, 5, 9, "2:05:09 PM"},
        {"marker after, morning", twelveHour(MarkerPlace::AfterTime, HourDigits::NoLeadingZero), 9, 5, 9, "9:05:09 AM"},
        {"midnight is 12 AM", twelveHour(MarkerPlace::AfterTime, HourDigits::LeadingZero), 0, 1, 2, "12:01:02 AM"},
        {"noon is 12 PM", twelveHour(MarkerPlace::AfterTime, HourDigits::LeadingZero), 12, 0, 0, "12:00:00 PM"},
        {"marker before", twelveHour(MarkerPlace::BeforeTime, HourDigits::LeadingZero), 14, 5, 9, "PM 02:05:09"},
        {"empty marker leaves no gap", noMarkers, 3, 4, 5, "3:04:05"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(formatLongTime(c.format, c.hour, c.minute, c.second), c.expected) << c.what;
}

TEST(TimeFormat, ReadsLocalePatterns)
{
    struct Case {
        const char* pattern;
        // Stands in for %r, which names the locale's own 12-hour pattern; the other rows leave it
        // empty.
        const char* twelveHourPattern;
        HourClock clock;
        HourDigits digits;
        const char* separator;
        MarkerPlace place;
        const char* gap;
    };
    // %k and %l, like the "-" flag, mean an hour without a leading zero, and the O modifier is
    // read past. A pattern without %p keeps the default place and gap. In "%p%l.%M.%S" the marker
    // comes first with nothing after it, so the place is BeforeTime, the gap is empty and the
    // separator is ".".
    const Case cases[] = {
        {"%H:%M:%S", "", HourClock::TwentyFourHour, HourDigits::LeadingZero, ":", MarkerPlace::AfterTime, " "},
        {"%T", "", HourClock::TwentyFourHour, HourDigits::LeadingZero, ":", MarkerPlace::AfterTime, " "},
        {"%H.%M.%S", "", HourClock::TwentyFourHour, HourDigits::LeadingZero, ".", MarkerPlace::AfterTime, " "},
        {"%k:%M:%S", "", HourClock::TwentyFourHour, HourDigits::NoLeadingZero, ":", MarkerPlace::AfterTime, " "},
        {"%-H:%M:%S", "", HourClock::TwentyFourHour, HourDigits::NoLeadingZero, ":", MarkerPlace::AfterTime, " "},
        {"%OH:%OM:%OS", "", HourClock::TwentyFourHour, HourDigits::LeadingZero, ":", MarkerPlace::AfterTime, " "},
        {"%I:%M:%S %p", "", HourClock::TwelveHour, HourDigits::LeadingZero, ":", MarkerPlace::AfterTime, " "},
        {"%l:%M:%S%p", "", HourClock::TwelveHour, HourDigits::NoLeadingZero, ":", MarkerPlace::AfterTime, ""},
        {"%r", "%I:%M:%S %p", HourClock::TwelveHour, HourDigits::LeadingZero, ":", MarkerPlace::AfterTime, " "},
        {"%p %I:%M:%S", "", HourClock::TwelveHour, HourDigits::LeadingZero, ":", MarkerPlace::BeforeTime, " "},
        {"%p%l.%M.%S", "", HourClock::TwelveHour, HourDigits::NoLeadingZero, ".", MarkerPlace::BeforeTime, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pattern);
        // Lower-case markers differ from the default "AM" and "PM", so a parser that left the
        // defaults in place would fail. They are expected back for 24-hour patterns too.
        const LongTimeFormat format = parseTimePattern(c.pattern, c.twelveHourPattern, "am", "pm");
        EXPECT_EQ(format.clock, c.clock);
        EXPECT_EQ(format.hourDigits, c.digits);
        EXPECT_EQ(format.separator, c.separator);
        EXPECT_EQ(format.markerPlace, c.place);
        EXPECT_EQ(format.markerGap, c.gap);
        EXPECT_EQ(format.amMarker, "am");
        EXPECT_EQ(format.pmMarker, "pm");
    }
}

TEST(TimeFormat, ParsedPatternFormatsAsTheLocaleWould)
{
    EXPECT_EQ(formatLongTime(parseTimePattern("%H:%M:%S", "", "", ""), 14, 5, 9), "14:05:09");
    EXPECT_EQ(formatLongTime(parseTimePattern("%r", "%I:%M:%S %p", "AM", "PM"), 14, 5, 9), "02:05:09 PM");
    EXPECT_EQ(formatLongTime(parseTimePattern("%p %l:%M:%S", "", "AM", "PM"), 9, 5, 9), "AM 9:05:09");
    // A pattern without an hour leaves the 24-hour default rather than garbage.
    EXPECT_EQ(formatLongTime(parseTimePattern("", "", "AM", "PM"), 14, 5, 9), "14:05:09");
}

// The C locale has a fixed 24-hour pattern; reading it proves the path from
// the environment through the C library works without depending on what
// locales the machine has.
TEST(TimeFormat, ReadsTheCLocale)
{
    const char* previous = std::getenv("LC_ALL");
    // Copied before setenv, which may invalidate the pointer getenv gave. An empty optional
    // records that the variable was unset, which differs from set but empty.
    const std::optional<std::string> saved = previous ? std::optional<std::string>(previous) : std::nullopt;
    ::setenv("LC_ALL", "C", 1);
    const LongTimeFormat format = longTimeFormatFromLocale();
    // Put back before the checks, so that later tests in this process find the environment as it
    // was.
    if (saved)
        ::setenv("LC_ALL", saved->c_str(), 1);
    else
        ::unsetenv("LC_ALL");

    EXPECT_EQ(format.clock, HourClock::TwentyFourHour);
    EXPECT_EQ(formatLongTime(format, 14, 5, 9), "14:05:09");
}
