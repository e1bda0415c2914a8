#include "ui/TForm1.h"
#include "ui/TOKRightDlg.h"

namespace velmora::ui {

// The About box takes the main window's place until it is closed; its close
// request shows the main window again. The menu's shortcuts keep acting on
// the hidden document meanwhile. Showing the box brings it to the front.
// NOTE: a preservation file may bind this handler to an event that fires
// before the About box exists (the window's creation); it then does nothing,
// rather than hide the only window there is.
void TForm1::Apropos1Click(Component*)
{
    if (!OKRightDlg)
        return;
    hide();
    OKRightDlg->show();
}

} // namespace velmora::ui
