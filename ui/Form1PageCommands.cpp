#include "ui/TForm1.h"

#include "platform/widgets/TPageSetupDialog.h"
#include "platform/widgets/TPrintDialog.h"

namespace velmora::ui {

// Page setup and print.

// The chosen settings stay in the dialog; nothing uses them.
void TForm1::Miseenpage1Click(Component*) { pg->execute(); }

// Nothing is ever printed: the dialog only keeps the choice.
void TForm1::I1Click(Component*) { printDialog->execute(); }

} // namespace velmora::ui
