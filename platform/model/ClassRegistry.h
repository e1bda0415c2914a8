#pragma once

#include <string_view>
#include <vector>

namespace velmora::platform {

struct ClassInfo;

// The persistent base of every streamable class; no component class.
const ClassInfo& persistentClassInfo();

// The classes a stream may name beyond a window's declared fields. The
// program registers the menu-entry class at start; registering a class
// registers its bases too, up to the persistent base.
class ClassRegistry {
public:
    static ClassRegistry& instance();

    void registerClass(const ClassInfo& info);
    const ClassInfo* find(std::string_view name) const;

private:
    ClassRegistry() = default;
    std::vector<const ClassInfo*> m_classes;
};

} // namespace velmora::platform
