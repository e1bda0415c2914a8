#pragma once

#include "platform/model/Component.h"
#include "platform/model/Events.h"
#include "platform/widgets/MenuEntries.h"

#include <string>
#include <vector>

class QAction;
class QMenu;

namespace velmora::platform {

class TMainMenu;

// One entry of a menu: a caption (an ampersand marks the access key, "-" is
// a separator), a shortcut, check and enabled states, and its sub-entries.
class TMenuItem : public Component {
public:
    explicit TMenuItem(Component* owner);
    ~TMenuItem() override;

    static const ClassInfo& staticClassInfo();
    const ClassInfo& classInfo() const override;

    bool autoCheck() const { return m_autoCheck; }
    void setAutoCheck(bool autoCheck);
    const std::string& caption() const { return m_caption; }
    void setCaption(const std::string& caption);
    bool checked() const { return m_checked; }
    void setChecked(bool checked);
    bool isDefault() const { return m_default; }
    void setDefault(bool isDefault);
    bool enabled() const { return m_enabled; }
    void setEnabled(bool enabled);
    int shortCut() const { return m_shortCut; }
    void setShortCut(int shortCut);
    bool visible() const { return m_visible; }
    void setVisible(bool visible);
    bool isSeparator() const { return m_caption == "-"; }
    // The access key the caption marks with a single ampersand, as an
    // upper-case letter or digit; 0 when it marks none.
    char accessKey() const;

    EventBinding onClick;

    // Chooses the entry: an auto-checking entry flips its check mark first,
    // then the click handler runs.
    void click();

    // The entries of its drop-down.
    const std::vector<TMenuItem*>& items() const { return m_entries.items(); }
    MenuEntries& entries() { return m_entries; }
    const MenuEntries& entries() const { return m_entries; }
    // The menu bar the entry stands in, or null (also for a sub-entry).
    TMainMenu* menu() const { return m_list ? m_list->bar() : nullptr; }

    // The first entry of this subtree, in menu order, with that shortcut.
    TMenuItem* findShortCut(int shortCut) const { return m_entries.findShortCut(shortCut); }

    bool hasParent() const override { return m_list != nullptr; }
    bool needsParent() const override { return true; }
    void attachToParent(Component* parent) override;
    void setChildOrder(Component* child, int order) override;
    std::vector<Component*> streamChildren(const Component& root) const override;

    // The Qt action that shows the entry; its drop-down when it has entries.
    QAction* action() const;

private:
    friend class MenuEntries;
    void detach();
    void applyToAction();
    // The drop-down of the entry's sub-entries, made when the first comes.
    QMenu* subMenu();

    bool m_autoCheck = false;
    std::string m_caption;
    bool m_checked = false;
    bool m_default = false;
    bool m_enabled = true;
    int m_shortCut = 0;
    bool m_visible = true;
    // The list the entry stands in: a bar's or a drop-down's.
    MenuEntries* m_list = nullptr;
    struct QtSide;
    QtSide* m_qt;
    MenuEntries m_entries;
};

} // namespace velmora::platform
