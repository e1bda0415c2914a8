#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace velmora::platform {

class Component;

// The named components of one owner, found by name without regard to ASCII
// letter case. An open-addressing table of the names' hashes beside the
// components, so that a lookup touches one slot as a rule and reading a
// window of a million components stays linear. The names are the
// components' own: a component is erased before its name changes and
// inserted again after.
class NameIndex {
public:
    Component* find(std::string_view name) const;
    // `component` has a name that no indexed component has.
    void insert(Component* component);
    void erase(const Component* component);
    void clear();

private:
    struct Slot {
        Component* component = nullptr;
        std::uint32_t hash = 0;
        bool removed = false; // a component was here: lookups go on past it
    };

    static std::uint32_t hashOf(std::string_view name);
    void grow();

    std::vector<Slot> m_slots; // a power of two in size, or empty
    std::size_t m_occupied = 0; // components and removed slots
};

} // namespace velmora::platform
