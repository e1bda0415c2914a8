/*
 * Describes the save dialog's class under its own name, so that creating a component from this
 * description gives a TSaveDialog.
 */
#include "platform/widgets/TSaveDialog.h"

#include "platform/model/ClassInfo.h"

namespace velmora::platform {

const ClassInfo& TSaveDialog::staticClassInfo()
{
    static const ClassInfo info = [] {
        ClassInfo c;
        c.name = "TSaveDialog";
        c.base = &TOpenDialog::staticClassInfo();
        c.isComponent = true;
        c.create = [](Component* owner) { return new TSaveDialog(owner); };
        // No rows are added: the open dialog's list serves as it is.
        c.properties = c.base->properties;
        c.customs = extendCustoms(c.base, {});
        return c;
    }();
    return info;
}

const ClassInfo& TSaveDialog::classInfo() const { return staticClassInfo(); }

} // namespace velmora::platform
