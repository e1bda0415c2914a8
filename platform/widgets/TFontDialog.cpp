/*
 * Lets the person edit a copy of the dialog's font in a modal window and takes the result over on
 * OK. The table at the end publishes Font and Options as properties.
 */
#include "platform/widgets/TFontDialog.h"

#include "platform/model/ClassInfo.h"
#include "platform/widgets/qt/FontChooser.h"
#include "platform/widgets/qt/QtConvert.h"

#include <QApplication>

namespace velmora::platform {

bool TFontDialog::execute()
{
    // With no active window the parent is null and the chooser stands alone. fdEffects is read
    // here, so changing Options while the dialog runs has no effect on it.
    FontChooser chooser(m_font, inSet(m_options, fdEffects), QApplication::activeWindow());
    chooser.setObjectName(toQString(name()));
    if (chooser.exec() != QDialog::Accepted)
        return false;
    // Reached after OK alone; any other way of closing returns false above, with m_font untouched.
    m_font = chooser.chosenFont();
    return true;
}

const ClassInfo& TFontDialog::staticClassInfo()
{
    static const ClassInfo info = [] {
        ClassInfo c;
        c.name = "TFontDialog";
        c.base = &Component::staticClassInfo();
        c.isComponent = true;
        c.create = [](Component* owner) { return new TFontDialog(owner); };
        // name      kind / accessors                                                       default             stored
        c.properties = extendProperties(c.base, {
            row::nested("Font",    static_cast<TFont& (TFontDialog::*)()>(&TFontDialog::font)),
            row::set(   "Options", fontDialogOptionType(), &TFontDialog::options, &TFontDialog::setOptions, setOf({fdEffects})),
        });
        c.customs = extendCustoms(c.base, {});
        return c;
    }();
    return info;
}

const ClassInfo& TFontDialog::classInfo() const { return staticClassInfo(); }

} // namespace velmora::platform
