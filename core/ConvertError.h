#pragma once

#include "platform/base/Error.h"

namespace velmora::core {

// A text that does not convert to the value asked for; the message names the
// text as it was entered.
class ConvertError : public platform::Error {
public:
    using Error::Error;
};

} // namespace velmora::core
