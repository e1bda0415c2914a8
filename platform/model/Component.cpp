#include "platform/model/Component.h"

#include "platform/model/ClassInfo.h"
#include "platform/model/ClassRegistry.h"
#include "platform/model/ComponentError.h"
#include "platform/model/CustomProperty.h"

#include <algorithm>
#include <iterator>

namespace velmora::platform {

Component::Component(Component* owner)
{
    if (owner)
        owner->insertComponent(this);
}

Component::~Component()
{
    destroyComponents();
    if (m_owner)
        m_owner->removeComponent(this);
}

void Component::destroyComponents()
{
    // Components being destroyed are found by name no more, and the index
    // is not kept up one removal at a time.
    m_byName.clear();
    while (!m_components.empty())
        delete m_components.back();
}

void Component::insertComponent(Component* child)
{
    child->m_owner = this;
    m_components.push_back(child);
}

void Component::removeComponent(Component* child)
{
    if (!child->m_name.empty()) {
        child->bindOwnerField(nullptr);
        m_byName.erase(child);
    }
    // Searched from the end: an owner destroys its components last first, so
    // tearing down a window stays linear in its number of components.
    auto it = std::find(m_components.rbegin(), m_components.rend(), child);
    if (it != m_components.rend())
        m_components.erase(std::next(it).base());
    child->m_owner = nullptr;
}

void Component::bindOwnerField(Component* value)
{
    if (!m_owner)
        return;
    const FieldInfo* field = m_owner->classInfo().findField(m_name);
    // A field is only bound to a component of its own class, so a stream
    // that names a component after a field of another class cannot make the
    // window see it under the wrong type.
    if (field && (!value || value->classInfo().inheritsFrom(*field->fieldClass)))
        field->bind(*m_owner, value);
}

bool Component::isValidName(std::string_view name)
{
    auto letter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; };
    auto digit = [](char c) { return c >= '0' && c <= '9'; };
    if (name.empty() || !letter(name.front()))
        return false;
    return std::all_of(name.begin() + 1, name.end(), [&](char c) { return letter(c) || digit(c); });
}

void Component::setName(const std::string& name)
{
    if (name == m_name)
        return;
    if (!name.empty() && !isValidName(name))
        throw ComponentError(ComponentError::invalidName.with(name));
    if (m_owner && !name.empty()) {
        Component* other = m_owner->findComponent(name);
        if (other && other != this)
            throw ComponentError(ComponentError::nameTaken.with(name));
    }
    if (!m_name.empty()) {
        bindOwnerField(nullptr);
        if (m_owner)
            m_owner->m_byName.erase(this);
    }
    m_name = name;
    if (!m_name.empty()) {
        if (m_owner)
            m_owner->m_byName.insert(this);
        bindOwnerField(this);
    }
}

Component* Component::findComponent(std::string_view name) const
{
    if (name.empty())
        return nullptr;
    return m_byName.find(name);
}

void Component::setDesignPosition(int left, int top)
{
    m_designInfo = (static_cast<std::uint32_t>(top & 0xFFFF) << 16) | static_cast<std::uint32_t>(left & 0xFFFF);
}

void Component::attachToParent(Component*) {}

void Component::setChildOrder(Component*, int) {}

std::vector<Component*> Component::streamChildren(const Component&) const { return {}; }

namespace {

// The design position of a component that is no control travels as two
// custom values, each written only when its half is not 0.
CustomProperty designHalf(std::string name, bool high)
{
    auto half = [high](const Persistent& o) {
        std::uint32_t info = static_cast<const Component&>(o).designInfo();
        return high ? (info >> 16) : (info & 0xFFFF);
    };
    return {std::move(name), [half](const Persistent& o) { return half(o) != 0; },
            [half](const Persistent& o, ValueWriter& w) { w.writeInteger(half(o)); },
            [high](Persistent& o, ValueReader& r) {
                auto& c = static_cast<Component&>(o);
                auto value = static_cast<std::uint32_t>(r.readInteger()) & 0xFFFF;
                std::uint32_t info = c.designInfo();
                info = high ? ((info & 0xFFFF) | (value << 16)) : ((info & 0xFFFF0000u) | value);
                c.setDesignInfo(info);
            }};
}

} // namespace

const ClassInfo& Component::staticClassInfo()
{
    static const ClassInfo info = [] {
        ClassInfo c;
        c.name = "TComponent";
        c.base = &persistentClassInfo();
        c.isComponent = true;
        c.create = [](Component* owner) { return new Component(owner); };
        // name       kind / accessors                               default   stored
        c.properties = {
            row::text("Name", &Component::name, &Component::setName, Stored::never()),
            row::integer("Tag", &Component::tag, &Component::setTag, 0),
        };
        c.customs = {designHalf("Left", false), designHalf("Top", true)};
        return c;
    }();
    return info;
}

const ClassInfo& Component::classInfo() const { return staticClassInfo(); }

} // namespace velmora::platform
