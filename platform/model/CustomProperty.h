#pragma once

#include "platform/model/Persistent.h"
#include "platform/model/ValueFiler.h"

#include <functional>
#include <string>

namespace velmora::platform {

// A value an object writes and reads itself, beside its table of properties
// (a design position, a window's text metrics, a string list's lines, an
// icon's file image). A property with no test is only ever read.
struct CustomProperty {
    std::string name;
    std::function<bool(const Persistent&)> hasData;
    std::function<void(const Persistent&, ValueWriter&)> write;
    std::function<void(Persistent&, ValueReader&)> read;
};

} // namespace velmora::platform
