#pragma once

#include "platform/model/Component.h"
#include "platform/model/Events.h"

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

    EventBinding onClick;

    // Chooses the entry: an auto-checking entry flips its check mark first,
    // then the click handler runs.
    void click();

    const std::vector<TMenuItem*>& items() const { return m_items; }
    void add(TMenuItem* item);
    void insert(int index, TMenuItem* item);
    void remove(TMenuItem* item);
    TMenuItem* parentItem() const { return m_parentItem; }
    TMainMenu* menu() const { return m_menu; }

    // The first entry of this subtree, in menu order, with that shortcut.
    TMenuItem* findShortCut(int shortCut);

    bool hasParent() const override { return m_parentItem || m_menu; }
    bool needsParent() const override { return true; }
    void attachToParent(Component* parent) override;
    void setChildOrder(Component* child, int order) override;
    std::vector<Component*> streamChildren(const Component& root) const override;

    // The Qt action that shows the entry; its drop-down when it has entries.
    QAction* action() const;

private:
    friend class TMainMenu;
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
    std::vector<TMenuItem*> m_items;
    TMenuItem* m_parentItem = nullptr;
    TMainMenu* m_menu = nullptr;
    struct QtSide;
    QtSide* m_qt;
};

} // namespace velmora::platform
