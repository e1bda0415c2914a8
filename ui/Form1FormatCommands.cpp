#include "ui/TForm1.h"

namespace velmora::ui {

// Word wrap, font, page setup and print.

void TForm1::Retoureautomatiquelaligne1Click(Component*) {}

void TForm1::Font1Click(Component*) {}

void TForm1::Miseenpage1Click(Component*) {}

void TForm1::I1Click(Component*) {}

} // namespace velmora::ui
