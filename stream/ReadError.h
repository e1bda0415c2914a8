#pragma once

#include "platform/base/Error.h"

#include <cstdint>
#include <optional>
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

    // Where in the stream the item the read refuses starts (the signature, a
    // record, a property entry, an end byte), once the reader knows.
    std::optional<std::uint64_t> offset() const { return m_offset; }
    void setOffset(std::uint64_t offset) { m_offset = offset; }

private:
    std::optional<std::uint64_t> m_offset;
};

} // namespace velmora::stream
