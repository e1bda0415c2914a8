#pragma once

namespace velmora::ui {

class TForm1;

// Builds the main window's built-in layout into an empty window.
void buildForm1Layout(TForm1& form);

} // namespace velmora::ui
