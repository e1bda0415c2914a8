// Feeds arbitrary bytes to the main window's start as a preservation file:
// the stream reader into an empty TForm1 with its real components (Qt
// widgets on the offscreen platform), then the check that every declared
// component is there. Every input must either be read, or be refused with
// one of the reader's own messages; anything else (another message, another
// exception, a crash, a leak, undefined behaviour) is a fault. A window that
// was read must also be written without failure, what is written must read
// back as the next start would, and a second trip must give the same bytes.

#include "platform/base/Error.h"
#include "platform/io/MemorySink.h"
#include "platform/io/MemorySource.h"
#include "platform/model/ClassInfo.h"
#include "platform/model/ClassRegistry.h"
#include "platform/widgets/TApplication.h"
#include "platform/widgets/TMenuItem.h"
#include "preserve/Preservation.h"
#include "stream/StreamWriter.h"
#include "tests/fuzz/ReaderMessages.h"
#include "ui/TForm1.h"

#include <QApplication>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

using namespace velmora;

namespace {

[[noreturn]] void fault(const char* what, const std::string& detail = {})
{
    std::fprintf(stderr, "fault: %s %s\n", what, detail.c_str());
    std::abort();
}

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
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Both live for the whole run, as in the program.
    static QApplication qtApplication(*argc, *argv);
    static platform::TApplication application;
    application.setTitle("Scribane");
    platform::ClassRegistry::instance().registerClass(platform::TMenuItem::staticClassInfo());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string first;
    try {
        first = readAndWrite(std::string(reinterpret_cast<const char*>(data), size));
    } catch (const platform::Error& e) {
        if (!fuzz::isReaderMessage(e.message()))
            fault("a refusal that is none of the reader's messages:", e.message());
        return 0;
    } catch (const std::exception& e) {
        fault("an exception that is no program error:", e.what());
    } catch (...) {
        fault("an exception that is no std::exception");
    }

    // The first window is gone by now, so the copies take the same root
    // name. The written file must read, and from there on the trip must
    // change nothing. The first trip may drop something for good: an
    // undeclared control whose record sat inside a menu has no window and
    // is not written, so a reference to it finds nothing when read again.
    try {
        std::string second = readAndWrite(first);
        if (readAndWrite(second) != second)
            fault("the window read from its own written file writes other bytes");
    } catch (const platform::Error& e) {
        fault("the window's own written file failed to read:", e.message());
    }
    // Widgets deleted while no event loop runs wait for one; let them go.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return 0;
}
