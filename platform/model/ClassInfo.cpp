/*
 * Answers questions about a class from the tables in its ClassInfo and builds those tables for
 * derived classes. Property and custom lookups search one vector, because extendProperties and
 * extendCustoms copy the base's rows into the derived table beforehand. Handler and field lookups
 * climb the base chain instead. Results are pointers into these vectors, so they hold only while
 * the vectors stay unchanged.
 */
#include "platform/model/ClassInfo.h"

#include <algorithm>

namespace velmora::platform {

bool PropertyInfo::readable() const
{
    // Integers, characters, enumerations and sets share one ordinal getter, so a single test
    // covers the four kinds. An empty std::function converts to false.
    switch (kind) {
    case PropertyKind::Integer:
    case PropertyKind::Char:
    case PropertyKind::Enumeration:
    case PropertyKind::Set:
        return bool(getOrdinal);
    case PropertyKind::Text:
        return bool(getText);
    case PropertyKind::Event:
        return bool(getEvent);
    case PropertyKind::Object:
        return bool(getObject);
    }
    return false;
}

bool PropertyInfo::writable() const
{
    switch (kind) {
    case PropertyKind::Integer:
    case PropertyKind::Char:
    case PropertyKind::Enumeration:
    case PropertyKind::Set:
        return bool(setOrdinal);
    case PropertyKind::Text:
        return bool(setText);
    case PropertyKind::Event:
        return bool(setEvent);
    case PropertyKind::Object:
        // An object property counts as writable without a setter when nestedWritable is set.
        return bool(setReference) || nestedWritable;
    }
    return false;
}

// Looks in this class's table alone: a base row that was not copied in by extendProperties is not
// found here.
const PropertyInfo* ClassInfo::findProperty(std::string_view wanted) const
{
    for (const PropertyInfo& p : properties) {
        if (sameName(p.name, wanted))
            return &p;
    }
    return nullptr;
}

const CustomProperty* ClassInfo::findCustom(std::string_view wanted) const
{
    for (const CustomProperty& c : customs) {
        if (sameName(c.name, wanted))
            return &c;
    }
    return nullptr;
}

const HandlerInfo* ClassInfo::findHandler(std::string_view wanted) const
{
    // The most derived class is searched first, so its handler hides one of the same name in a
    // base.
    for (const ClassInfo* c = this; c; c = c->base) {
        for (const HandlerInfo& h : c->handlers) {
            if (sameName(h.name, wanted))
                return &h;
        }
    }
    return nullptr;
}

const FieldInfo* ClassInfo::findField(std::string_view wanted) const
{
    for (const ClassInfo* c = this; c; c = c->base) {
        for (const FieldInfo& f : c->fields) {
            if (sameName(f.name, wanted))
                return &f;
        }
    }
    return nullptr;
}

const ClassInfo* ClassInfo::findFieldClass(std::string_view className) const
{
    for (const ClassInfo* c = this; c; c = c->base) {
        for (const FieldInfo& f : c->fields) {
            // Matches the name of the field's class, not of the field, and dereferences
            // fieldClass, so every field row needs a non-null one.
            if (sameName(f.fieldClass->name, className))
                return f.fieldClass;
        }
    }
    return nullptr;
}

bool ClassInfo::ownsHandler(const HandlerInfo* wanted) const
{
    for (const ClassInfo* c = this; c; c = c->base) {
        for (const HandlerInfo& h : c->handlers) {
            // Compares addresses, not names: a copy of a row, or a row of the same name in an
            // unrelated class, does not count.
            if (&h == wanted)
                return true;
        }
    }
    return false;
}

bool ClassInfo::inheritsFrom(const ClassInfo& other) const
{
    // Starts at the class itself, so a class inherits from itself.
    for (const ClassInfo* c = this; c; c = c->base) {
        if (c == &other)
            return true;
    }
    return false;
}

std::vector<PropertyInfo> extendProperties(const ClassInfo* base, std::vector<PropertyInfo> declared)
{
    // The base's rows are copied, so the base's table must be complete before this call; rows
    // added to it later do not reach the derived class.
    std::vector<PropertyInfo> table = base ? base->properties : std::vector<PropertyInfo>{};
    for (PropertyInfo& p : declared) {
        auto same = std::find_if(table.begin(), table.end(),
                                 [&](const PropertyInfo& q) { return sameName(q.name, p.name); });
        // With base rows Name, Tag and declared rows Tag, Hint, the result is Name, the new Tag,
        // Hint. The search also covers rows just appended, so of two declared rows with one name
        // the later wins.
        if (same != table.end())
            *same = std::move(p);
        else
            table.push_back(std::move(p));
    }
    return table;
}

std::vector<CustomProperty> extendCustoms(const ClassInfo* base, std::vector<CustomProperty> declared,
                                          std::initializer_list<std::string_view> dropped)
{
    std::vector<CustomProperty> list;
    if (base) {
        for (const CustomProperty& c : base->customs) {
            bool drop = std::any_of(dropped.begin(), dropped.end(),
                                    [&](std::string_view d) { return sameName(d, c.name); });
            if (!drop)
                list.push_back(c);
        }
    }
    // Unlike extendProperties, nothing is replaced here: a base name declared again without being
    // dropped appears twice, and findCustom returns the base's entry.
    for (CustomProperty& c : declared)
        list.push_back(std::move(c));
    return list;
}

} // namespace velmora::platform
