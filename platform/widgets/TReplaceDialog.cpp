/*
 * Describes the replace dialog's class: the find dialog's properties and customs, extended by
 * ReplaceText, with a function that creates the component.
 */
#include "platform/widgets/TReplaceDialog.h"

#include "platform/model/ClassInfo.h"

namespace velmora::platform {

const ClassInfo& TReplaceDialog::staticClassInfo()
{
    static const ClassInfo info = [] {
        ClassInfo c;
        c.name = "TReplaceDialog";
        c.base = &TFindDialog::staticClassInfo();
        c.isComponent = true;
        c.create = [](Component* owner) { return new TReplaceDialog(owner); };
        // name       kind / accessors                                                 stored
        c.properties = extendProperties(c.base, {
            row::text("ReplaceText", &TReplaceDialog::replaceText, &TReplaceDialog::setReplaceText),
        });
        c.customs = extendCustoms(c.base, {});
        return c;
    }();
    return info;
}

// Virtual, so a replace dialog held as a TFindDialog still reports its own description.
const ClassInfo& TReplaceDialog::classInfo() const { return staticClassInfo(); }

} // namespace velmora::platform
