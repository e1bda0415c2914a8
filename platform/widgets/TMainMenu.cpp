#include "platform/widgets/TMainMenu.h"

#include "platform/model/ClassInfo.h"
#include "platform/widgets/TMenuItem.h"

#include <QAction>
#include <QMenuBar>
#include <QPointer>

#include <algorithm>
#include <iterator>

namespace velmora::platform {

struct TMainMenu::QtSide {
    QPointer<QMenuBar> bar;
};

TMainMenu::TMainMenu(Component* owner) : Component(owner), m_qt(new QtSide)
{
    m_qt->bar = new QMenuBar();
    m_qt->bar->setNativeMenuBar(false);
}

TMainMenu::~TMainMenu()
{
    destroyComponents();
    while (!m_items.empty())
        remove(m_items.back());
    delete m_qt->bar.data();
    delete m_qt;
}

QMenuBar* TMainMenu::menuBar() const { return m_qt->bar.data(); }

void TMainMenu::add(TMenuItem* item) { insert(static_cast<int>(m_items.size()), item); }

void TMainMenu::insert(int index, TMenuItem* item)
{
    item->detach();
    index = std::clamp(index, 0, static_cast<int>(m_items.size()));
    m_items.insert(m_items.begin() + index, item);
    item->m_menu = this;
    item->applyToAction();
    // One action placed where it goes, so that building a bar entry by
    // entry stays linear in its number of entries.
    if (QMenuBar* bar = menuBar()) {
        auto next = static_cast<std::size_t>(index) + 1;
        bar->insertAction(next < m_items.size() ? m_items[next]->action() : nullptr, item->action());
    }
}

void TMainMenu::remove(TMenuItem* item)
{
    // Searched from the end: entries go last first when a window is torn down.
    auto it = std::find(m_items.rbegin(), m_items.rend(), item);
    if (it == m_items.rend())
        return;
    m_items.erase(std::next(it).base());
    item->m_menu = nullptr;
    item->applyToAction();
    if (QMenuBar* bar = menuBar())
        bar->removeAction(item->action());
}

TMenuItem* TMainMenu::findShortCut(int shortCut) const
{
    if (shortCut == 0)
        return nullptr;
    for (TMenuItem* item : m_items) {
        if (item->shortCut() == shortCut)
            return item;
        if (TMenuItem* found = item->findShortCut(shortCut))
            return found;
    }
    return nullptr;
}

void TMainMenu::setChildOrder(Component* child, int order)
{
    if (auto* item = dynamic_cast<TMenuItem*>(child); item && item->menu() == this)
        insert(order, item);
}

std::vector<Component*> TMainMenu::streamChildren(const Component&) const
{
    return {m_items.begin(), m_items.end()};
}

const ClassInfo& TMainMenu::staticClassInfo()
{
    static const ClassInfo info = [] {
        ClassInfo c;
        c.name = "TMainMenu";
        c.base = &Component::staticClassInfo();
        c.isComponent = true;
        c.create = [](Component* owner) { return new TMainMenu(owner); };
        c.properties = c.base->properties;
        c.customs = c.base->customs;
        return c;
    }();
    return info;
}

const ClassInfo& TMainMenu::classInfo() const { return staticClassInfo(); }

} // namespace velmora::platform
