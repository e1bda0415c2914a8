#pragma once

#include <string_view>

namespace velmora::ui {

// The program's icon as a complete icon file (directory, entry and one
// 32 x 32 image in 16 colours), 766 bytes. The main window and the About box
// load their icon from these bytes, and the preservation record stores them
// as the window icon's data.
std::string_view programIconFile();

} // namespace velmora::ui
