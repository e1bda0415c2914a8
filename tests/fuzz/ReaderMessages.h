#pragma once

#include <string_view>

namespace velmora::fuzz {

// True when `message` is one the stream reader gives for a stream it
// refuses, bare or wrapped as "Error reading <who>.<property>: <reason>",
// or the refusal of a preservation file that lacks a declared component.
// Anything else coming out of a read (a setter's own error, a message
// built wrongly) is a fault the fuzz targets report.
bool isReaderMessage(std::string_view message);

} // namespace velmora::fuzz
