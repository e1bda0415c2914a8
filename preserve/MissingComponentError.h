#pragma once

#include "platform/base/Error.h"

#include <string>

namespace velmora::preserve {

// A preservation file was read without complaint but left one of the
// window's declared components out (a foreign or hand-made file). The window
// and its handlers count on every one of them, so such a file is refused
// like a damaged one instead of leaving the window with a hole in it.
class MissingComponentError : public platform::Error {
public:
    MissingComponentError(const std::string& componentName, const std::string& className)
        : Error("The preservation file has no component " + componentName + " of class " + className)
    {
    }
};

} // namespace velmora::preserve
