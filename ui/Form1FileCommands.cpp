#include "ui/TForm1.h"

namespace velmora::ui {

// The commands of the file menu and the window's close request.

void TForm1::nouveau1Click(Component*) {}

void TForm1::Ovrire1Click(Component*) {}

void TForm1::Enregistrer1Click(Component*) {}

void TForm1::EnregistrerSous1Click(Component*) {}

void TForm1::Quitter1Click(Component*) { close(); }

void TForm1::FormCloseQuery(Component*, bool&) {}

} // namespace velmora::ui
