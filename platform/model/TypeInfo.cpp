/*
 * Looks up names and values for component streams by scanning small tables from the front. Every
 * lookup by name goes through sameName, so they all share one rule for letter case.
 */
#include "platform/model/TypeInfo.h"

namespace velmora::platform {

namespace {
// Works on ASCII alone, independent of the locale: bytes above 127 in single-byte text pass
// unchanged.
char lowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }
} // namespace

bool sameName(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (lowerAscii(a[i]) != lowerAscii(b[i]))
            return false;
    }
    return true;
}

std::optional<std::string_view> IdentTable::nameOf(std::int32_t value) const
{
    // When several rows share a value, the first supplies the name, so row order matters.
    for (const IdentRow& row : rows) {
        if (row.value == value)
            return row.name;
    }
    return std::nullopt;
}

std::optional<std::int32_t> IdentTable::valueOf(std::string_view name) const
{
    for (const IdentRow& row : rows) {
        if (sameName(row.name, name))
            return row.value;
    }
    return std::nullopt;
}

std::optional<int> EnumType::ordinalOf(std::string_view name) const
{
    for (std::size_t i = 0; i < names.size(); ++i) {
        // The position in the list is the ordinal: for names False and True, "true" gives 1.
        if (sameName(names[i], name))
            return static_cast<int>(i);
    }
    return std::nullopt;
}

std::string_view EnumType::nameOf(int ordinal) const
{
    // The negative test must precede the cast to an unsigned size; an ordinal out of range gives
    // an empty name.
    if (ordinal < 0 || static_cast<std::size_t>(ordinal) >= names.size())
        return {};
    return names[static_cast<std::size_t>(ordinal)];
}

} // namespace velmora::platform
