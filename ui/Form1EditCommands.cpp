#include "ui/TForm1.h"

namespace velmora::ui {

// The commands of the edit menu and the selection watch.

void TForm1::Defair1Click(Component*) {}

void TForm1::Couper1Click(Component*) {}

void TForm1::Copier1Click(Component*) {}

void TForm1::Coller1Click(Component*) {}

void TForm1::Slecitionnertout1Click(Component*) {}

void TForm1::h1Click(Component*) {}

void TForm1::Timer1Timer(Component*) {}

} // namespace velmora::ui
