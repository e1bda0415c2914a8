#include "platform/widgets/MenuEntries.h"

#include "platform/widgets/TMenuItem.h"

#include <algorithm>
#include <iterator>

namespace velmora::platform {

MenuEntries::MenuEntries(TMainMenu* bar, Holder holder) : m_bar(bar), m_holder(std::move(holder)) {}

void MenuEntries::insert(int index, TMenuItem* item)
{
    item->detach();
    index = std::clamp(index, 0, static_cast<int>(m_items.size()));
    m_items.insert(m_items.begin() + index, item);
    item->m_list = this;
    item->applyToAction();
    const auto next = static_cast<std::size_t>(index) + 1;
    m_holder.placed(item, next < m_items.size() ? m_items[next] : nullptr);
}

void MenuEntries::add(TMenuItem* item) { insert(static_cast<int>(m_items.size()), item); }

void MenuEntries::remove(TMenuItem* item)
{
    // Searched from the end: entries go last first when a window is torn down.
    auto it = std::find(m_items.rbegin(), m_items.rend(), item);
    if (it == m_items.rend())
        return;
    m_items.erase(std::next(it).base());
    item->m_list = nullptr;
    item->applyToAction();
    m_holder.taken(item);
}

void MenuEntries::clear()
{
    while (!m_items.empty())
        remove(m_items.back());
}

// Menu order, sub-entries included: depth first, with the lists still being
// searched on an explicit stack, since a menu may nest deeper than the call
// stack reaches.
TMenuItem* MenuEntries::findShortCut(int shortCut) const
{
    if (shortCut == 0)
        return nullptr;
    struct Open {
        const std::vector<TMenuItem*>* items;
        std::size_t next;
    };
    std::vector<Open> open{{&m_items, 0}};
    while (!open.empty()) {
        Open& list = open.back();
        if (list.next == list.items->size()) {
            open.pop_back();
            continue;
        }
        TMenuItem* item = (*list.items)[list.next++];
        if (item->shortCut() == shortCut)
            return item;
        if (!item->entries().items().empty())
            open.push_back({&item->entries().items(), 0}); // `list` is stale from here on.
    }
    return nullptr;
}

} // namespace velmora::platform
