#pragma once

#include "platform/model/Component.h"
#include "platform/widgets/MenuEntries.h"

#include <vector>

class QMenuBar;

namespace velmora::platform {

class TMenuItem;

// A window's menu bar: its top-level entries in menu order. The window that
// names it as its menu shows its bar; its shortcuts are looked up here.
class TMainMenu : public Component {
public:
    explicit TMainMenu(Component* owner);
    ~TMainMenu() override;

    static const ClassInfo& staticClassInfo();
    const ClassInfo& classInfo() const override;

    const std::vector<TMenuItem*>& items() const { return m_entries.items(); }
    MenuEntries& entries() { return m_entries; }

    // The first entry in menu order with that shortcut, or null.
    TMenuItem* findShortCut(int shortCut) const { return m_entries.findShortCut(shortCut); }
    // The first visible, enabled menu-bar entry whose caption takes KEY as
    // its access key (an upper-case letter or digit), or none.
    TMenuItem* findAccessKey(char key) const;
    // Opens the drop-down of ENTRY, a menu-bar entry, as a click on it does.
    void openEntry(TMenuItem* entry);

    void setChildOrder(Component* child, int order) override;
    std::vector<Component*> streamChildren(const Component& root) const override;

    QMenuBar* menuBar() const;

private:
    struct QtSide;
    QtSide* m_qt;
    MenuEntries m_entries;
};

} // namespace velmora::platform
