#pragma once

namespace velmora::platform {

// Makes the faces the program's windows name, which a Linux desktop rarely
// has, fall back on installed faces of about their width. Once, after Qt's
// application is made.
void installFontSubstitutes();

} // namespace velmora::platform
