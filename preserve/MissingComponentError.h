#pragma once

#include "platform/base/Error.h"
#include "platform/base/MessageForm.h"

#include <string>

namespace velmora::preserve {

// A preservation file was read without complaint but does not give the
// window one of its declared components (a foreign or hand-made file): the
// component is absent, or of another class, or its record sits where the
// window cannot hold it (an edit control inside a menu), so that it would
// be left out of the file written at the end. The window and its handlers
// count on every declared component, so such a file is refused like a
// damaged one instead of leaving the window with a hole in it.
class MissingComponentError : public platform::Error {
public:
    enum class Reason { Absent, OutsideTheWindow };

    // The part put in is "<component> of class <class>".
    static constexpr platform::MessageForm absent =
        platform::MessageForm::around("The preservation file has no component ", "");
    static constexpr platform::MessageForm outsideTheWindow =
        platform::MessageForm::around("The preservation file has component ", " outside the window");

    MissingComponentError(const std::string& componentName, const std::string& className, Reason reason)
        : Error((reason == Reason::Absent ? absent : outsideTheWindow).with(componentName + " of class " + className))
    {
    }
};

} // namespace velmora::preserve
