// Feeds arbitrary bytes to the main window's start as a preservation file:
// the stream reader into an empty TForm1 with its real components (Qt
// widgets on the offscreen platform), then the check that every declared
// component is there. Every input must either be read, or be refused with
// one of the reader's own messages; anything else (another message, another
// exception, a crash, a leak, undefined behaviour) is a fault. A window that
// was read must also be written without failure, what is written must read
// back as the next start would, and a second trip must give the same bytes.

#include "platform/io/MemorySink.h"
#include "platform/io/MemorySource.h"
#include "preserve/Preservation.h"
#include "stream/StreamWriter.h"
#include "tests/fuzz/FuzzOracle.h"
#include "ui/Program.h"
#include "ui/TForm1.h"

#include <QApplication>

#include <cstddef>
#include <cstdint>
#include <string>

using namespace velmora;

namespace {

std::string written(platform::Component& root)
{
    platform::MemorySink sink;
    stream::StreamWriter(sink).writeRoot(root);
    return sink.take();
}

// Reads `bytes` as the program's start reads its preservation file and
// returns what the window then writes at its end.
std::string readAndWrite(const std::string& bytes)
{
    ui::TForm1 window(nullptr);
    platform::MemorySource source(bytes);
    preserve::readWindow(window, source);
    return written(window);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    // The program's start lives for the whole run, as in the program.
    static ui::Program program(*argc, *argv, ui::Program::Display::OffscreenUnlessAsked);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::checkInput(std::string_view(reinterpret_cast<const char*>(data), size), readAndWrite);
    // Widgets deleted while no event loop runs wait for one; let them go.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return 0;
}
