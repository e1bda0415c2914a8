#include "tests/fuzz/ReaderMessages.h"

namespace velmora::fuzz {

namespace {

// A message form: fixed text before and after one inserted part (a name,
// which may hold any byte). Forms without a part have an empty `after`
// and `exact` set.
struct Form {
    std::string_view before;
    std::string_view after;
    bool exact;
};

// What a failure while reading a property's value says, inside the
// wrapping.
constexpr Form valueFailures[] = {
    {"Invalid property value", "", true},
    {"Invalid property path", "", true},
    {"Property is read-only", "", true},
    {"Stream read error", "", true},
    {"Icon image is not valid", "", true},
    {"Property ", " does not exist", false},
    // A "Name" entry renames the component through its property, so the
    // naming failures come wrapped too.
    {"''", "'' is not a valid component name", false},
    {"A component named ", " already exists", false},
};

// What fails on its own, unwrapped.
constexpr Form bareFailures[] = {
    {"Invalid stream format", "", true},
    {"Stream read error", "", true},
    // A record prefix that announces a child position followed by no
    // integer: the position is no property, so the failure is not wrapped.
    {"Invalid property value", "", true},
    {"Class ", " not found", false},
    {"''", "'' is not a valid component name", false},
    {"A component named ", " already exists", false},
    {"Ancestor for '", "' not found", false},
    // The preservation record's own refusal: a declared component absent
    // or out of the window's tree.
    {"The preservation file has ", "", false},
};

bool matches(const Form& form, std::string_view message)
{
    if (form.exact)
        return message == form.before;
    return message.size() >= form.before.size() + form.after.size() && message.starts_with(form.before) &&
           message.ends_with(form.after);
}

bool matchesAny(const auto& forms, std::string_view message)
{
    for (const Form& form : forms) {
        if (matches(form, message))
            return true;
    }
    return false;
}

} // namespace

bool isReaderMessage(std::string_view message)
{
    constexpr std::string_view wrapping = "Error reading ";
    if (message.starts_with(wrapping)) {
        // The component and property names may hold ": " themselves, so
        // every place the reason could start is tried.
        for (std::size_t at = message.find(": ", wrapping.size()); at != std::string_view::npos;
             at = message.find(": ", at + 1)) {
            if (message.substr(wrapping.size(), at - wrapping.size()).find('.') != std::string_view::npos &&
                matchesAny(valueFailures, message.substr(at + 2)))
                return true;
        }
    }
    return matchesAny(bareFailures, message);
}

} // namespace velmora::fuzz
