/*
 * Builds the text of a wrapped failure and recognises the messages listed in the readMessages
 * table; both directions share one prefix, so what errorReading puts together isReadMessage can
 * take apart again.
 */
#include "stream/ReadMessages.h"

namespace velmora::stream {

namespace {
constexpr std::string_view wrapping = "Error reading ";
} // namespace

std::string errorReading(std::string_view component, std::string_view property, std::string_view reason)
{
    return std::string(wrapping).append(component).append(".").append(property).append(": ").append(reason);
}

bool isReadMessage(std::string_view message)
{
    if (message.starts_with(wrapping)) {
        // The component and property names may hold ": " themselves, so
        // every place the reason could start is tried.
        for (std::size_t at = message.find(": ", wrapping.size()); at != std::string_view::npos;
             at = message.find(": ", at + 1)) {
            // The reason can only start after a dot has gone by: in "Error reading a: b.c: r" the
            // first ": " is passed over and the second is tried.
            if (message.substr(wrapping.size(), at - wrapping.size()).find('.') == std::string_view::npos)
                continue;
            for (const ReadMessage& m : readMessages) {
                if (m.wrapped && m.form.matches(message.substr(at + 2)))
                    return true;
            }
        }
    }
    for (const ReadMessage& m : readMessages) {
        if (m.bare && m.form.matches(message))
            return true;
    }
    return false;
}

} // namespace velmora::stream
