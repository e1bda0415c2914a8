#pragma once

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace velmora::preserve::test {

// One property entry of a component stream, decoded so that two streams can
// be compared by what they say rather than by how they spell it: an integer
// is its value whatever its width, a text is its UTF-8 form whatever its tag
// (an empty line is the same in 06 00 and in 12 00 00 00 00).
struct StreamEntry {
    std::string component; // the record's component name
    std::string property;  // the entry's name as written, dotted for nested objects
    std::string value;     // "integer 96", "text \"Arial\"", "identifier clWindowText", ...

    bool operator==(const StreamEntry&) const = default;
};

std::ostream& operator<<(std::ostream& out, const StreamEntry& entry);

// Every entry of every record in stream order; each record's end appears as
// an entry with an empty property named "end of <class>", so that records
// and their nesting are compared too. Throws std::runtime_error for a
// damaged stream or a tag this system never writes.
std::vector<StreamEntry> decodeStream(std::string_view bytes);

} // namespace velmora::preserve::test
