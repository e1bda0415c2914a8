#include "platform/widgets/TMainMenu.h"

#include "platform/model/ClassInfo.h"
#include "platform/widgets/TMenuItem.h"

#include <QAction>
#include <QMenuBar>
#include <QPointer>

namespace velmora::platform {

struct TMainMenu::QtSide {
    QPointer<QMenuBar> bar;
};

TMainMenu::TMainMenu(Component* owner)
    : Component(owner), m_qt(new QtSide),
      m_entries(this, {[this](TMenuItem* item, TMenuItem* next) {
                           if (QMenuBar* bar = menuBar())
                               bar->insertAction(next ? next->action() : nullptr, item->action());
                       },
                       [this](TMenuItem* item) {
                           if (QMenuBar* bar = menuBar())
                               bar->removeAction(item->action());
                       }})
{
    m_qt->bar = new QMenuBar();
    m_qt->bar->setNativeMenuBar(false);
}

TMainMenu::~TMainMenu()
{
    destroyComponents();
    m_entries.clear();
    delete m_qt->bar.data();
    delete m_qt;
}

QMenuBar* TMainMenu::menuBar() const { return m_qt->bar.data(); }

TMenuItem* TMainMenu::findAccessKey(char key) const
{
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
