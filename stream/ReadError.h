#pragma once

#include "platform/base/Error.h"

#include <string>

namespace velmora::stream {

// A component stream could not be read: a damaged or cut stream, a value
// that does not fit its property, a class or property the reader does not
// know. The message is the one the person is shown, built where the failure
// is known; a failure while a property's value is read comes wrapped as
// "Error reading <component>.<property>: <reason>".
class ReadError : public platform::Error {
public:
    using Error::Error;
};

} // namespace velmora::stream
