#include "platform/model/NameIndex.h"

#include "platform/model/Component.h"
#include "platform/model/TypeInfo.h"

namespace velmora::platform {

// FNV-1a over the name with ASCII letters in lower case, so that names that
// match hash alike.
std::uint32_t NameIndex::hashOf(std::string_view name)
{
    std::uint32_t hash = 2166136261u;
    for (char c : name) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
        hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
    }
    return hash;
}

Component* NameIndex::find(std::string_view name) const
{
    if (m_slots.empty())
        return nullptr;
    const std::uint32_t hash = hashOf(name);
    const std::size_t mask = m_slots.size() - 1;
    for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
        const Slot& slot = m_slots[i];
        if (!slot.component && !slot.removed)
            return nullptr;
        if (slot.component && slot.hash == hash && sameName(slot.component->name(), name))
            return slot.component;
    }
}

void NameIndex::insert(Component* component)
{
    // At most half the slots are taken, so every probe ends at a free one.
    if (2 * (m_occupied + 1) > m_slots.size())
        grow();
    const std::uint32_t hash = hashOf(component->name());
    const std::size_t mask = m_slots.size() - 1;
    std::size_t i = hash & mask;
    while (m_slots[i].component || m_slots[i].removed)
        i = (i + 1) & mask;
    m_slots[i] = {component, hash, false};
    ++m_occupied;
}

void NameIndex::erase(const Component* component)
{
    if (m_slots.empty())
        return;
    const std::uint32_t hash = hashOf(component->name());
    const std::size_t mask = m_slots.size() - 1;
    for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
        Slot& slot = m_slots[i];
        if (!slot.component && !slot.removed)
            return;
        if (slot.component == component) {
            slot = {nullptr, 0, true};
            return;
        }
    }
}

void NameIndex::clear()
{
    m_slots.clear();
    m_slots.shrink_to_fit();
    m_occupied = 0;
}

// Twice the slots when most of the taken ones hold components; as many
// again when removed slots fill them. Removed slots are dropped either way.
void NameIndex::grow()
{
    std::vector<Slot> old = std::move(m_slots);
    std::size_t live = 0;
    for (const Slot& slot : old)
        live += slot.component ? 1 : 0;
    const std::size_t size = old.empty() ? 16 : 4 * live >= old.size() ? 2 * old.size() : old.size();
    m_slots.assign(size, Slot{});
    m_occupied = 0;
    const std::size_t mask = size - 1;
    for (const Slot& slot : old) {
        if (!slot.component)
            continue;
        std::size_t i = slot.hash & mask;
        while (m_slots[i].component)
            i = (i + 1) & mask;
        m_slots[i] = slot;
        ++m_occupied;
    }
}

} // namespace velmora::platform
