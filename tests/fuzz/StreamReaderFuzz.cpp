// Feeds arbitrary bytes to the stream reader over a test window. Every input
// must either read, or fail with one of the reader's own messages; anything
// else (another message, another exception, a crash, a leak, undefined
// behaviour) is a fault.
// The writer's stream of a tree that was read must read back, and a second
// trip through the reader and the writer must give the same bytes, so the
// two cannot drift apart.

#include "tests/fuzz/FuzzOracle.h"
#include "tests/stream/TestWindowStreams.h"
#include "tests/stream/fakes/FakeWindow.h"

#include <cstddef>
#include <cstdint>
#include <string>

using velmora::fakes::FakeWindow;
using namespace velmora::stream::test;

namespace {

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
    velmora::fuzz::checkInput(std::string_view(reinterpret_cast<const char*>(data), size), roundTrip);
    return 0;
}
