#pragma once

#include "platform/base/Error.h"
#include "platform/base/MessageForm.h"

namespace velmora::platform {

// Naming a component failed: the name is not an identifier, or another
// component of the same owner already carries it.
class ComponentError : public Error {
public:
    static constexpr MessageForm invalidName = MessageForm::around("''", "'' is not a valid component name");
    static constexpr MessageForm nameTaken = MessageForm::around("A component named ", " already exists");

    using Error::Error;
};

} // namespace velmora::platform
