#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace velmora::fuzz {

// Reports a fault to the fuzzer: the reason on standard error, then abort.
[[noreturn]] void fault(const char* what, const std::string& detail = {});

// What every fuzz target asks of one input. `readAndWrite` reads bytes into
// a fresh window and returns what that window writes. The input must either
// be read, or be refused with one of the reader's own messages; anything else
// thrown is a fault. What a read window writes must read back, and a second
// trip must give the same bytes. The first trip may drop something for good:
// a reference that names no component is left unset and is not written.
void checkInput(std::string_view input, const std::function<std::string(const std::string&)>& readAndWrite);

} // namespace velmora::fuzz
