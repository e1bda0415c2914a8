/*
 * Keeps a QMenuBar in step with a list of menu entries. Each change to m_entries runs one of two
 * callbacks, which place or remove the entry's QAction in the bar. Lookups and streaming read the
 * same list, so they follow menu order. The callbacks use m_qt, which therefore has to exist
 * before the list and outlive its clearing.
 */
#include "platform/widgets/TMainMenu.h"

#include "platform/model/ClassInfo.h"
#include "platform/widgets/TMenuItem.h"
#include "platform/widgets/qt/ActionList.h"

#include <QAction>
#include <QMenuBar>
#include <QPointer>

namespace velmora::platform {

struct TMainMenu::QtSide {
    QPointer<QMenuBar> bar;
    ActionList actions;
    explicit QtSide(QMenuBar* menuBar) : bar(menuBar), actions(menuBar) {}
};

TMainMenu::TMainMenu(Component* owner)
    : Component(owner), m_qt(new QtSide(new QMenuBar())),
      m_entries(this, {[this](TMenuItem* item, TMenuItem* next) {
                           m_qt->actions.place(item->action(), next ? next->action() : nullptr);
                       },
                       [this](TMenuItem* item) { m_qt->actions.take(item->action()); }})
{
    m_qt->bar->setNativeMenuBar(false);
}

TMainMenu::~TMainMenu()
{
    // Entries go while m_qt is still alive, because clearing the list can call back into
    // m_qt->actions. The bar's pointer is copied out first and the bar deleted last; if Qt has
    // already destroyed it, the QPointer gives null and the delete does nothing.
    destroyComponents();
    m_entries.clear();
    QMenuBar* bar = m_qt->bar.data();
    delete m_qt;
    delete bar;
}

QMenuBar* TMainMenu::menuBar() const { return m_qt->bar.data(); }

TMenuItem* TMainMenu::findAccessKey(char key) const
{
    // Without this test, key 0 would match an entry whose accessKey() is 0.
    if (key == 0)
        return nullptr;
    for (TMenuItem* item : items()) {
        if (item->visible() && item->enabled() && item->accessKey() == key)
            return item;
    }
    return nullptr;
}

void TMainMenu::openEntry(TMenuItem* entry)
{
    if (QMenuBar* bar = menuBar())
        bar->setActiveAction(entry->action());
}

void TMainMenu::setChildOrder(Component* child, int order)
{
    // A child that is not a menu item, or whose menu() is another menu, is ignored.
    if (auto* item = dynamic_cast<TMenuItem*>(child); item && item->menu() == this)
        m_entries.insert(order, item);
}

std::vector<Component*> TMainMenu::streamChildren(const Component&) const
{
    return {items().begin(), items().end()};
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
