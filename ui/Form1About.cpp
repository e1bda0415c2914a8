#include "ui/TForm1.h"
#include "ui/TOKRightDlg.h"

namespace velmora::ui {

// The About box takes the main window's place until it is closed.
void TForm1::Apropos1Click(Component*)
{
    hide();
    OKRightDlg->show();
}

} // namespace velmora::ui
