#include "tests/fuzz/FuzzOracle.h"

#include "platform/base/Error.h"
#include "preserve/MissingComponentError.h"
#include "stream/ReadMessages.h"

#include <cstdio>
#include <cstdlib>
#include <exception>

namespace velmora::fuzz {

void fault(const char* what, const std::string& detail)
{
    std::fprintf(stderr, "fault: %s %s\n", what, detail.c_str());
    std::abort();
}

namespace {

// One of the reader's messages, or the preservation record's refusal of a
// file that leaves a declared component out. Anything else coming out of a
// read (a setter's own error, a message built wrongly) is a fault.
bool isRefusal(std::string_view message)
{
    return stream::isReadMessage(message) || preserve::MissingComponentError::absent.matches(message) ||
           preserve::MissingComponentError::outsideTheWindow.matches(message);
}

} // namespace

void checkInput(std::string_view input, const std::function<std::string(const std::string&)>& readAndWrite)
{
    std::string first;
    try {
        first = readAndWrite(std::string(input));
    } catch (const platform::Error& e) {
        if (!isRefusal(e.message()))
            fault("a refusal that is none of the reader's messages:", e.message());
        return;
    } catch (const std::exception& e) {
        fault("an exception that is no program error:", e.what());
    } catch (...) {
        fault("an exception that is no std::exception");
    }
    try {
        std::string second = readAndWrite(first);
        if (readAndWrite(second) != second)
            fault("the window read from its own written stream writes other bytes");
    } catch (const platform::Error& e) {
        fault("the window's own written stream failed to read:", e.message());
    }
}

} // namespace velmora::fuzz
