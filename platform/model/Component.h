#pragma once

#include "platform/model/NameIndex.h"
#include "platform/model/Persistent.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace velmora::platform {

struct ClassInfo;

// A named object owned by another component. An owner keeps the components
// it owns in creation order and destroys them, last created first, when it
// is destroyed itself. A component that is no control keeps a design
// position: 16 bits of left in the low half, 16 bits of top in the high half.
class Component : public Persistent {
public:
    explicit Component(Component* owner = nullptr);
    ~Component() override;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    static const ClassInfo& staticClassInfo();
    const ClassInfo& classInfo() const override;

    const std::string& name() const { return m_name; }
    // Renames the component: a non-empty name must be an identifier and free
    // among the owner's components (letter case ignored); the owner's field
    // of the old name is cleared and the field of the new name bound.
    void setName(const std::string& name);

    Component* owner() const { return m_owner; }
    const std::vector<Component*>& components() const { return m_components; }
    // The owned component of that name, letter case ignored; null for an
    // empty name. Looked up in an index, so that reading a window of many
    // components stays linear.
    Component* findComponent(std::string_view name) const;

    std::int32_t tag() const { return m_tag; }
    void setTag(std::int32_t tag) { m_tag = tag; }

    std::uint32_t designInfo() const { return m_designInfo; }
    void setDesignInfo(std::uint32_t info) { m_designInfo = info; }
    void setDesignPosition(int left, int top);
    int designLeft() const { return static_cast<int>(m_designInfo & 0xFFFF); }
    int designTop() const { return static_cast<int>(m_designInfo >> 16); }

    // Loading lasts from a stream reader's creation of the component until
    // its loaded notification; a component holds back work that needs the
    // whole tree meanwhile.
    bool isLoading() const { return m_loading; }
    void beginLoading() { m_loading = true; }
    virtual void loaded() { m_loading = false; }

    // Stream reader hooks: join the parent a record is nested in; move a
    // child among its siblings.
    virtual void attachToParent(Component* parent);
    virtual void setChildOrder(Component* child, int order);

    // The components whose records are written inside this one's, in order.
    virtual std::vector<Component*> streamChildren(const Component& root) const;
    // True when the component sits inside another (a control in its window, a
    // menu entry in its menu), so it is written inside that one's record.
    virtual bool hasParent() const { return false; }
    // True for a component that is written only inside its parent's record
    // (a control, a menu entry): one that found no parent would be lost.
    virtual bool needsParent() const { return false; }

    static bool isValidName(std::string_view name);

protected:
    // Destroys the owned components now, last created first; none of them is
    // found by name meanwhile. A class whose
    // components need its own state while they go calls this first in its
    // destructor.
    void destroyComponents();

private:
    void insertComponent(Component* child);
    void removeComponent(Component* child);
    void bindOwnerField(Component* value);

    std::string m_name;
    Component* m_owner = nullptr;
    std::vector<Component*> m_components;
    NameIndex m_byName; // the named ones among m_components
    std::int32_t m_tag = 0;
    std::uint32_t m_designInfo = 0;
    bool m_loading = false;
};

} // namespace velmora::platform
