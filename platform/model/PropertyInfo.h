#pragma once

#include "platform/model/Enumerations.h"
#include "platform/model/Events.h"
#include "platform/model/Persistent.h"
#include "platform/model/TypeInfo.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace velmora::platform {

class Component;

enum class PropertyKind { Integer, Char, Enumeration, Set, Text, Event, Object };

// Whether a property is written: always, never, or as a per-object test says.
class Stored {
public:
    static Stored always() { return Stored{}; }
    static Stored never() { return Stored{[](const Persistent&) { return false; }}; }
    template <class C>
    static Stored when(bool (C::*test)() const)
    {
        return Stored{[test](const Persistent& o) { return (static_cast<const C&>(o).*test)(); }};
    }

    bool operator()(const Persistent& object) const { return !m_test || m_test(object); }

private:
    Stored() = default;
    explicit Stored(std::function<bool(const Persistent&)> test) : m_test(std::move(test)) {}
    std::function<bool(const Persistent&)> m_test;
};

inline constexpr std::optional<std::int64_t> NoDefault = std::nullopt;

// One published property. Ordinal kinds (integer, character, enumeration,
// set) travel through one 64-bit value: the integer, the character code, the
// ordinal, or the set's bit mask. Accessors not given mean no such access.
struct PropertyInfo {
    PropertyInfo(std::string propertyName, PropertyKind propertyKind)
        : name(std::move(propertyName)), kind(propertyKind) {}

    std::string name;
    PropertyKind kind;
    const IdentTable* idents = nullptr;   // integer types with identifiers
    const EnumType* enumType = nullptr;   // enumeration values; set members
    EventSignature signature = EventSignature::Notify;
    std::optional<std::int64_t> defaultValue;
    Stored stored = Stored::always();

    std::function<std::int64_t(const Persistent&)> getOrdinal;
    std::function<void(Persistent&, std::int64_t)> setOrdinal;
    std::function<std::string(const Persistent&)> getText;
    std::function<void(Persistent&, const std::string&)> setText;
    std::function<EventBinding(const Persistent&)> getEvent;
    std::function<void(Persistent&, const EventBinding&)> setEvent;
    // Object properties: a nested object (font, icon, string list) that the
    // owner always holds, or a reference to a component (null for none).
    std::function<Persistent*(const Persistent&)> getObject;
    std::function<void(Persistent&, Component*)> setReference;
    // For a reference: whether the component is of the property's class.
    std::function<bool(const Component&)> takesReference;
    bool nestedWritable = false;

    bool readable() const;
    bool writable() const;
};

// Row builders. Each takes the name as the stream spells it, the accessors,
// then the declared default and the stored rule, in that order.
namespace row {

template <class C, class V>
auto ordinalGetter(V (C::*get)() const)
{
    return [get](const Persistent& o) { return static_cast<std::int64_t>((static_cast<const C&>(o).*get)()); };
}

template <class C, class V>
auto ordinalSetter(void (C::*set)(V))
{
    return [set](Persistent& o, std::int64_t v) {
        using Plain = std::remove_cvref_t<V>;
        (static_cast<C&>(o).*set)(static_cast<Plain>(v));
    };
}

template <class C, class V, class S>
PropertyInfo integer(std::string name, V (C::*get)() const, S set, std::optional<std::int64_t> def,
                     Stored stored = Stored::always(), const IdentTable* idents = nullptr)
{
    PropertyInfo p(std::move(name), PropertyKind::Integer);
    p.idents = idents;
    p.defaultValue = def;
    p.stored = std::move(stored);
    p.getOrdinal = ordinalGetter(get);
    if constexpr (!std::is_same_v<S, std::nullptr_t>)
        p.setOrdinal = ordinalSetter(set);
    return p;
}

template <class C, class V, class S>
PropertyInfo enumeration(std::string name, const EnumType& type, V (C::*get)() const, S set,
                         std::optional<std::int64_t> def, Stored stored = Stored::always())
{
    PropertyInfo p(std::move(name), PropertyKind::Enumeration);
    p.enumType = &type;
    p.defaultValue = def;
    p.stored = std::move(stored);
    p.getOrdinal = ordinalGetter(get);
    if constexpr (!std::is_same_v<S, std::nullptr_t>)
        p.setOrdinal = ordinalSetter(set);
    return p;
}

template <class C, class S>
PropertyInfo boolean(std::string name, bool (C::*get)() const, S set, std::optional<bool> def,
                     Stored stored = Stored::always())
{
    std::optional<std::int64_t> d;
    if (def)
        d = *def ? 1 : 0;
    return enumeration(std::move(name), booleanType(), get, set, d, std::move(stored));
}

template <class C, class V, class S>
PropertyInfo set(std::string name, const EnumType& members, V (C::*get)() const, S setter,
                 std::optional<std::int64_t> def, Stored stored = Stored::always())
{
    PropertyInfo p = enumeration(std::move(name), members, get, setter, def, std::move(stored));
    p.kind = PropertyKind::Set;
    return p;
}

template <class C, class V, class S>
PropertyInfo character(std::string name, V (C::*get)() const, S set, std::optional<std::int64_t> def,
                       Stored stored = Stored::always())
{
    PropertyInfo p = integer(std::move(name), get, set, def, std::move(stored));
    p.kind = PropertyKind::Char;
    return p;
}

template <class C, class G, class S>
PropertyInfo text(std::string name, G (C::*get)() const, S set, Stored stored = Stored::always())
{
    PropertyInfo p(std::move(name), PropertyKind::Text);
    p.stored = std::move(stored);
    p.getText = [get](const Persistent& o) { return std::string((static_cast<const C&>(o).*get)()); };
    if constexpr (!std::is_same_v<S, std::nullptr_t>)
        p.setText = [set](Persistent& o, const std::string& v) { (static_cast<C&>(o).*set)(v); };
    return p;
}

template <class C>
PropertyInfo event(std::string name, EventSignature signature, EventBinding C::*field,
                   Stored stored = Stored::always())
{
    PropertyInfo p(std::move(name), PropertyKind::Event);
    p.signature = signature;
    p.stored = std::move(stored);
    p.getEvent = [field](const Persistent& o) { return static_cast<const C&>(o).*field; };
    p.setEvent = [field](Persistent& o, const EventBinding& b) { static_cast<C&>(o).*field = b; };
    return p;
}

// A nested object the owner always holds (a font, an icon, a string list).
// Its own properties are written under "Name."; `writable` says whether the
// owner publishes an assignment for it.
template <class C, class N>
PropertyInfo nested(std::string name, N& (C::*get)(), Stored stored = Stored::always(), bool writable = true)
{
    PropertyInfo p(std::move(name), PropertyKind::Object);
    p.stored = std::move(stored);
    p.nestedWritable = writable;
    p.getObject = [get](const Persistent& o) -> Persistent* {
        return &(const_cast<C&>(static_cast<const C&>(o)).*get)();
    };
    return p;
}

// A reference to another component, written by name. A component of another
// class than the property's is not taken: the property is left without one
// (a stream's reader refuses it first).
template <class C, class T>
PropertyInfo reference(std::string name, T* (C::*get)() const, void (C::*set)(T*), Stored stored = Stored::always())
{
    PropertyInfo p(std::move(name), PropertyKind::Object);
    p.stored = std::move(stored);
    p.getObject = [get](const Persistent& o) -> Persistent* { return (static_cast<const C&>(o).*get)(); };
    p.setReference = [set](Persistent& o, Component* c) { (static_cast<C&>(o).*set)(dynamic_cast<T*>(c)); };
    p.takesReference = [](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; };
    return p;
}

} // namespace row

} // namespace velmora::platform
