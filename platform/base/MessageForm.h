#pragma once

#include <string>
#include <string_view>

namespace velmora::platform {

// The form of a failure's message: a fixed text, or a fixed text around one
// part that is put in where the failure is known (a name, which may hold
// any byte). Each message text is written once, as one of these, where its
// failure is raised; whoever checks messages asks the forms.
struct MessageForm {
    std::string_view before;
    std::string_view after;
    bool hasPart;

    static constexpr MessageForm fixed(std::string_view text) { return {text, {}, false}; }
    static constexpr MessageForm around(std::string_view before, std::string_view after)
    {
        return {before, after, true};
    }

    std::string text() const { return std::string(before); }
    std::string with(std::string_view part) const
    {
        return std::string(before).append(part).append(after);
    }
    bool matches(std::string_view message) const
    {
        if (!hasPart)
            return message == before;
        return message.size() >= before.size() + after.size() && message.starts_with(before) &&
               message.ends_with(after);
    }
};

} // namespace velmora::platform
