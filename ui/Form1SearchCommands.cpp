#include "ui/TForm1.h"
#include "ui/TOKBottomDlg.h"

namespace velmora::ui {

// Find, Replace and Go to line.

void TForm1::Recherche1Click(Component*) {}

void TForm1::N4Click(Component*) {}

void TForm1::Attiendre1Click(Component*) {}

void TOKBottomDlg::OKBtnClick(Component*) {}

} // namespace velmora::ui
