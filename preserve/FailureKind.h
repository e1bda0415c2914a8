#pragma once

#include <cstdint>
#include <exception>
#include <optional>
#include <string>

namespace velmora::preserve {

// What the fatal error box says of a failure of the preservation step
// beside its message: the sort of failure in words a person can read, and
// how far into the preservation file it was found, when that is known.
struct FailureKind {
    std::string kind;
    std::optional<std::uint64_t> offset;
};

FailureKind describeFailure(const std::exception& failure);

} // namespace velmora::preserve
