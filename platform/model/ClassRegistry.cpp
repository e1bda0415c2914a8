/*
 * Keeps the classes that can be found by name as plain pointers, so each registered ClassInfo must
 * outlive the registry. Lookup is linear, and the first class registered under a name wins.
 */
#include "platform/model/ClassRegistry.h"

#include "platform/model/ClassInfo.h"

#include <algorithm>

namespace velmora::platform {

const ClassInfo& persistentClassInfo()
{
    static const ClassInfo info = [] {
        ClassInfo c;
        c.name = "TPersistent";
        return c;
    }();
    return info;
}

ClassRegistry& ClassRegistry::instance()
{
    static ClassRegistry registry;
    return registry;
}

void ClassRegistry::registerClass(const ClassInfo& info)
{
    for (const ClassInfo* c = &info; c; c = c->base) {
        // Checked by address, so classes sharing a base add that base once and repeated
        // registration changes nothing.
        if (std::find(m_classes.begin(), m_classes.end(), c) == m_classes.end())
            m_classes.push_back(c);
    }
}

const ClassInfo* ClassRegistry::find(std::string_view name) const
{
    for (const ClassInfo* c : m_classes) {
        if (sameName(c->name, name))
            return c;
    }
    return nullptr;
}

} // namespace velmora::platform
