#pragma once

#include "platform/model/Component.h"
#include "platform/model/Events.h"

#include <string>
#include <vector>

namespace velmora::fakes {

using platform::Component;

class FakeMenu;

// A menu entry for the stream engine's tests: always inside a menu or
// another entry, so it is written only inside that one's record.
class FakeMenuItem : public Component {
public:
    explicit FakeMenuItem(Component* owner = nullptr) : Component(owner) {}
    ~FakeMenuItem() override;

    static const platform::ClassInfo& staticClassInfo();
    const platform::ClassInfo& classInfo() const override;

    const std::string& caption() const { return m_caption; }
    void setCaption(const std::string& v) { m_caption = v; }
    bool checked() const { return m_checked; }
    void setChecked(bool v) { m_checked = v; }
    bool enabled() const { return m_enabled; }
    void setEnabled(bool v) { m_enabled = v; }
    int shortCut() const { return m_shortCut; }
    void setShortCut(int v) { m_shortCut = v; }

    platform::EventBinding onClick;

    // Joins a menu or another entry (one of the two, or none).
    void setParentEntry(FakeMenu* menu, FakeMenuItem* item);
    Component* parentEntry() const;
    const std::vector<FakeMenuItem*>& items() const { return m_items; }

    void attachToParent(Component* parent) override;
    void setChildOrder(Component* child, int order) override;
    std::vector<Component*> streamChildren(const Component& root) const override;
    bool hasParent() const override { return parentEntry() != nullptr; }
    bool needsParent() const override { return true; }
    void loaded() override;

private:
    std::vector<FakeMenuItem*>& siblings() const;

    std::string m_caption;
    bool m_checked = false;
    bool m_enabled = true;
    int m_shortCut = 0;
    FakeMenu* m_menu = nullptr;
    FakeMenuItem* m_item = nullptr;
    std::vector<FakeMenuItem*> m_items;

    friend class FakeMenu;
};

// Moves `child` to position `order` (clamped) among `list`.
void moveEntry(std::vector<FakeMenuItem*>& list, Component* child, int order);

} // namespace velmora::fakes
