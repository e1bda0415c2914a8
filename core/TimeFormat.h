#pragma once

#include <string>
#include <string_view>

namespace velmora::core {

enum class HourClock { TwentyFourHour, TwelveHour };
enum class HourDigits { LeadingZero, NoLeadingZero };
enum class MarkerPlace { AfterTime, BeforeTime };

// The long time format of the regional settings: the hour (with a leading
// zero or not), minutes and seconds of two digits each, joined by the time
// separator, and on a 12-hour clock the morning or afternoon marker after or
// before the time. Texts are in the system code page.
struct LongTimeFormat {
    HourClock clock = HourClock::TwentyFourHour;
    HourDigits hourDigits = HourDigits::LeadingZero;
    std::string separator = ":";
    MarkerPlace markerPlace = MarkerPlace::AfterTime;
    // What stands between the time and the marker.
    std::string markerGap = " ";
    std::string amMarker = "AM";
    std::string pmMarker = "PM";
};

// Reads a C library time pattern such as "%H:%M:%S" or "%I:%M:%S %p".
// twelveHourPattern stands in for "%r" (the locale's 12-hour pattern). A
// pattern without an hour gives the 24-hour default.
LongTimeFormat parseTimePattern(std::string_view pattern, std::string_view twelveHourPattern,
                                std::string_view amMarker, std::string_view pmMarker);

// The format of the current regional settings: sets LC_TIME from the
// environment, then reads the locale's time pattern and markers. Call it at
// start and again when the settings change.
LongTimeFormat longTimeFormatFromLocale();

// hour 0 to 23, minute and second 0 to 59.
std::string formatLongTime(const LongTimeFormat& format, int hour, int minute, int second);

// The local time of day now, in format.
std::string formatCurrentTime(const LongTimeFormat& format);

} // namespace velmora::core
