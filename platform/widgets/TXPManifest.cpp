/*
 * Builds, on first use, the class description of a component that takes over Component's
 * properties and custom entries with none of its own, and that can be created from an owner alone.
 */
#include "platform/widgets/TXPManifest.h"

#include "platform/model/ClassInfo.h"

namespace velmora::platform {

const ClassInfo& TXPManifest::staticClassInfo()
{
    static const ClassInfo info = [] {
        ClassInfo c;
        c.name = "TXPManifest";
        c.base = &Component::staticClassInfo();
        c.isComponent = true;
        c.create = [](Component* owner) { return new TXPManifest(owner); };
        c.properties = c.base->properties;
        c.customs = extendCustoms(c.base, {});
        return c;
    }();
    return info;
}

const ClassInfo& TXPManifest::classInfo() const { return staticClassInfo(); }

} // namespace velmora::platform
