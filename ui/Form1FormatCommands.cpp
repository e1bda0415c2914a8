#include "ui/TForm1.h"

#include "platform/widgets/TFontDialog.h"
#include "platform/widgets/TMemo.h"
#include "platform/widgets/TMenuItem.h"

namespace velmora::ui {

using namespace platform;

// Word wrap and font.

// Lines wrap while the memo has only its vertical scroll bar; the
// horizontal one turns wrapping off. The text is not touched.
void TForm1::Retoureautomatiquelaligne1Click(Component*)
{
    if (Memo1->scrollBars() == ssBoth) {
        Retoureautomatiquelaligne1->setAutoCheck(false);
        Memo1->setScrollBars(ssVertical);
    } else {
        Memo1->setScrollBars(ssBoth);
        Retoureautomatiquelaligne1->setAutoCheck(true);
    }
    markWordWrap();
}

// NOTE: the entry's auto-check flag flips its mark before the handler runs,
// and the handler turns the flag on and off, so the mark alone would drift
// away from the wrapping state. It is set from the scroll bars after each
// switch and once the window is built or restored; the flag stays as it is.
void TForm1::markWordWrap()
{
    Retoureautomatiquelaligne1->setChecked(Memo1->scrollBars() != ssBoth);
}

// After a cancelled dialog fd still holds the memo's font, so the memo
// keeps it.
void TForm1::Font1Click(Component*)
{
    fd->execute();
    Memo1->setFont(fd->font());
}

} // namespace velmora::ui
