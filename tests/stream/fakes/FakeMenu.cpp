/*
 * Keeps a test menu's entries in order, reports them as its child records and supplies its class
 * table. The entries point back to the menu through m_menu, so both sides have to agree.
 */
#include "tests/stream/fakes/FakeMenu.h"

#include "platform/model/ClassInfo.h"
#include "tests/stream/fakes/FakeMenuItem.h"
#include "tests/stream/fakes/FakeWindow.h"

namespace velmora::fakes {

using namespace platform;

FakeMenu::~FakeMenu()
{
    // Entries may outlive the menu, so their back pointers are cleared before m_items goes.
    for (FakeMenuItem* item : m_items)
        item->m_menu = nullptr;
}

void FakeMenu::setChildOrder(Component* child, int order) { moveEntry(m_items, child, order); }

std::vector<Component*> FakeMenu::streamChildren(const Component&) const
{
    // Unlike FakeControl, this does not filter by owner; entries below another entry are not in
    // this list.
    return {m_items.begin(), m_items.end()};
}

void FakeMenu::loaded()
{
    Component::loaded();
    noteLoaded(*this);
}

const ClassInfo& FakeMenu::staticClassInfo()
{
    static const ClassInfo info = [] {
        ClassInfo c;
        c.name = "TFakeMenu";
        c.base = &Component::staticClassInfo();
        c.isComponent = true;
        c.create = [](Component* owner) { return new FakeMenu(owner); };
        c.properties = extendProperties(c.base, {
            row::boolean("AutoMerge", &FakeMenu::autoMerge, &FakeMenu::setAutoMerge, false),
        });
        c.customs = c.base->customs;
        return c;
    }();
    return info;
}

const ClassInfo& FakeMenu::classInfo() const { return staticClassInfo(); }

} // namespace velmora::fakes
