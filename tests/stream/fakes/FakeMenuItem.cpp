/*
 * Keeps the entries of a test menu in a tree, where an entry points to its parent and the parent's
 * list points back, and describes the entry class to the stream engine. attachToParent sorts out
 * the parent's type and hands over to setParentEntry, which changes pointer and list together;
 * streamChildren then yields the child entries in list order.
 */
#include "tests/stream/fakes/FakeMenuItem.h"

#include "platform/model/ClassInfo.h"
#include "tests/stream/fakes/FakeMenu.h"
#include "tests/stream/fakes/FakeWindow.h"

#include <algorithm>

namespace velmora::fakes {

using namespace platform;

FakeMenuItem::~FakeMenuItem()
{
    // Leaves the parent's list while this object is still whole. The child entries are not
    // deleted, only cut loose, so their own destructors later find no parent and don't touch this
    // list.
    setParentEntry(nullptr, nullptr);
    for (FakeMenuItem* child : m_items)
        child->m_item = nullptr;
}

std::vector<FakeMenuItem*>& FakeMenuItem::siblings() const
{
    // Needs a parent: without a menu, m_item is followed unchecked.
    return m_menu ? m_menu->itemList() : m_item->m_items;
}

void FakeMenuItem::setParentEntry(FakeMenu* menu, FakeMenuItem* item)
{
    // The old list must be left before the pointers change, because siblings() finds it through
    // them.
    if (parentEntry())
        eraseFromEnd(siblings(), this);
    m_menu = menu;
    m_item = menu ? nullptr : item;
    if (parentEntry())
        siblings().push_back(this);
}

Component* FakeMenuItem::parentEntry() const
{
    if (m_menu)
        return m_menu;
    return m_item;
}

void FakeMenuItem::attachToParent(Component* parent)
{
    if (auto* menu = dynamic_cast<FakeMenu*>(parent))
        setParentEntry(menu, nullptr);
    else if (auto* item = dynamic_cast<FakeMenuItem*>(parent))
        setParentEntry(nullptr, item);
}

void moveEntry(std::vector<FakeMenuItem*>& list, Component* child, int order)
{
    auto it = std::find(list.begin(), list.end(), child);
    if (it == list.end())
        return;
    FakeMenuItem* moved = *it;
    list.erase(it);
    // Clamped against the list without the moved entry: of three entries, order 9 becomes 2, the
    // end, and -1 becomes 0.
    auto at = static_cast<std::size_t>(std::clamp(order, 0, static_cast<int>(list.size())));
    list.insert(list.begin() + static_cast<std::ptrdiff_t>(at), moved);
}

void FakeMenuItem::setChildOrder(Component* child, int order) { moveEntry(m_items, child, order); }

std::vector<Component*> FakeMenuItem::streamChildren(const Component&) const
{
    return {m_items.begin(), m_items.end()};
}

void FakeMenuItem::loaded()
{
    Component::loaded();
    noteLoaded(*this);
}

const ClassInfo& FakeMenuItem::staticClassInfo()
{
    static const ClassInfo info = [] {
        ClassInfo c;
        c.name = "TFakeMenuItem";
        c.base = &Component::staticClassInfo();
        c.isComponent = true;
        c.create = [](Component* owner) { return new FakeMenuItem(owner); };
        using M = FakeMenuItem;
        // name          kind / accessors                           default
        c.properties = extendProperties(c.base, {
            row::text(   "Caption",  &M::caption,  &M::setCaption),
            row::boolean("Checked",  &M::checked,  &M::setChecked,  false),
            row::boolean("Enabled",  &M::enabled,  &M::setEnabled,  true),
            row::integer("ShortCut", &M::shortCut, &M::setShortCut, 0),
            row::event(  "OnClick",  EventSignature::Notify, &M::onClick),
        });
        c.customs = c.base->customs;
        return c;
    }();
    return info;
}

const ClassInfo& FakeMenuItem::classInfo() const { return staticClassInfo(); }

} // namespace velmora::fakes
