#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace velmora::platform {

// Compares two names the way every name in a component stream is matched:
// ASCII letters without regard to case, all other bytes exactly.
bool sameName(std::string_view a, std::string_view b);

// One row of an identifier table: an integer value and the name that stands
// for it in a stream.
struct IdentRow {
    std::int32_t value;
    std::string_view name;
};

// Maps values of an integer type (colours, character sets, cursors) to
// identifiers. A lookup by value takes the first row with that value, a
// lookup by name ignores case.
struct IdentTable {
    std::string_view typeName;
    std::span<const IdentRow> rows;

    std::optional<std::string_view> nameOf(std::int32_t value) const;
    std::optional<std::int32_t> valueOf(std::string_view name) const;
};

// The value names of an enumeration, in ordinal order. Boolean is the
// enumeration of False and True.
struct EnumType {
    std::string_view typeName;
    std::span<const std::string_view> names;

    std::optional<int> ordinalOf(std::string_view name) const;
    std::string_view nameOf(int ordinal) const;
};

} // namespace velmora::platform
