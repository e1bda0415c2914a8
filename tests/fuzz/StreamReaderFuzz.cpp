// Feeds arbitrary bytes to the stream reader over a test window. Every input
// must either read, or fail with one of the reader's own messages; anything
// else (another message, another exception, a crash, a leak, undefined
// behaviour) is a fault.
// The writer's stream of a tree that was read must read back, and a second
// trip through the reader and the writer must give the same bytes, so the
// two cannot drift apart.

#include "platform/base/Error.h"
#include "tests/fuzz/ReaderMessages.h"
#include "tests/stream/StreamBytes.h"
#include "tests/stream/fakes/FakeWindow.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

using velmora::fakes::FakeWindow;
using namespace velmora::stream::test;

namespace {

[[noreturn]] void fault(const char* what, const std::string& detail = {})
{
    std::fprintf(stderr, "fault: %s %s\n", what, detail.c_str());
    std::abort();
}

// Reads a stream into a fresh test window and writes the window again.
std::string roundTrip(const std::string& bytes)
{
    FakeWindow copy;
    readTree(copy, bytes);
    return writeTree(copy);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool registered = [] {
        FakeWindow::registerClasses();
        return true;
    }();
    (void)registered;

    std::string input(reinterpret_cast<const char*>(data), size);
    std::string written;
    try {
        FakeWindow window;
        readTree(window, input);
        written = writeTree(window);
    } catch (const velmora::platform::Error& e) {
        if (!velmora::fuzz::isReaderMessage(e.message()))
            fault("a refusal that is none of the reader's messages:", e.message());
        return 0;
    } catch (const std::exception& e) {
        fault("an exception that is no program error:", e.what());
    } catch (...) {
        fault("an exception that is no std::exception");
    }

    // The writer's own stream must read, and from there on the trip must
    // change nothing. The first trip may drop something for good: a control
    // whose record sat inside a menu has no window and is not written, so a
    // reference to it is written but finds nothing when read again.
    try {
        std::string second = roundTrip(written);
        if (roundTrip(second) != second)
            fault("writing the tree read from the writer's own stream gave other bytes");
    } catch (const velmora::platform::Error& e) {
        fault("the writer's own stream failed to read:", e.message());
    }
    return 0;
}
