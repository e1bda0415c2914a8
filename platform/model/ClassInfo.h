#pragma once

#include "platform/model/CustomProperty.h"
#include "platform/model/Events.h"
#include "platform/model/PropertyInfo.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace velmora::platform {

class Component;
struct ClassInfo;

// A component field that a window class declares: the stream binds the field
// of a component's name to that component.
struct FieldInfo {
    std::string name;
    const ClassInfo* fieldClass;
    std::function<void(Component& window, Component* value)> bind;
};

template <class W, class T>
FieldInfo field(std::string name, const ClassInfo& fieldClass, T* W::*member)
{
    return {std::move(name), &fieldClass,
            [member](Component& window, Component* value) { static_cast<W&>(window).*member = static_cast<T*>(value); }};
}

// What the stream engine knows of a class: its name and base, its full table
// of published properties in writing order, its custom properties in writing
// order, how to create one, and for window classes their declared fields and
// table of event handlers.
struct ClassInfo {
    std::string name;
    const ClassInfo* base = nullptr;
    std::vector<PropertyInfo> properties;
    std::vector<CustomProperty> customs;
    std::function<Component*(Component* owner)> create; // empty: not creatable by a stream
    bool isComponent = false;
    std::vector<FieldInfo> fields;
    std::vector<HandlerInfo> handlers;

    const PropertyInfo* findProperty(std::string_view name) const;
    const CustomProperty* findCustom(std::string_view name) const;
    // Walks this class, then its bases.
    const HandlerInfo* findHandler(std::string_view name) const;
    const FieldInfo* findField(std::string_view name) const;
    const ClassInfo* findFieldClass(std::string_view className) const;
    // True when `handler` is a row of this class's table or a base's.
    bool ownsHandler(const HandlerInfo* handler) const;
    bool inheritsFrom(const ClassInfo& other) const;
};

// Builds a derived class's property table: the base's rows in their
// positions, a row declared again replacing the base's row in place, new rows
// appended in declaration order.
std::vector<PropertyInfo> extendProperties(const ClassInfo* base, std::vector<PropertyInfo> declared);

// The base's custom properties followed by the class's own; names listed in
// `dropped` are not inherited.
std::vector<CustomProperty> extendCustoms(const ClassInfo* base, std::vector<CustomProperty> declared,
                                          std::initializer_list<std::string_view> dropped = {});

} // namespace velmora::platform
