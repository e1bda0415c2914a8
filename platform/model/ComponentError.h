#pragma once

#include "platform/base/Error.h"

namespace velmora::platform {

// Naming a component failed: the name is not an identifier, or another
// component of the same owner already carries it.
class ComponentError : public Error {
public:
    using Error::Error;
};

} // namespace velmora::platform
