#pragma once

#include "platform/model/Component.h"

#include <vector>

namespace velmora::fakes {

using platform::Component;

class FakeMenuItem;

// A menu for the stream engine's tests: a component that is no control (so
// it keeps a design position) and writes its entries inside its record.
class FakeMenu : public Component {
public:
    explicit FakeMenu(Component* owner = nullptr) : Component(owner) {}
    ~FakeMenu() override;

    static const platform::ClassInfo& staticClassInfo();
    const platform::ClassInfo& classInfo() const override;

    bool autoMerge() const { return m_autoMerge; }
    void setAutoMerge(bool v) { m_autoMerge = v; }

    const std::vector<FakeMenuItem*>& items() const { return m_items; }
    // Entries join and leave through FakeMenuItem::setParentEntry.
    std::vector<FakeMenuItem*>& itemList() { return m_items; }

    void setChildOrder(Component* child, int order) override;
    std::vector<Component*> streamChildren(const Component& root) const override;
    void loaded() override;

private:
    bool m_autoMerge = false;
    std::vector<FakeMenuItem*> m_items;
};

} // namespace velmora::fakes
