// velmora-stream: a developer's tool for component streams.
//
//   velmora-stream dump FILE     shows every record, entry, tag and value of
//                                the stream in FILE, with offsets; a damaged
//                                stream is shown up to the damage.
//   velmora-stream check FILE    reads FILE into an empty main window as the
//                                program's start reads its preservation file;
//                                on failure the last line on standard error is
//                                the failure's message, word for word.
//   velmora-stream layout NAME   writes the built-in layout NAME (TFORM1,
//                                TOKRIGHTDLG, TOKBOTTOMDLG; any letter case)
//                                to standard output as a component stream.
//
// Exit code: 0 for success; 1 for a damaged stream, a file that cannot be
// read, a failed check or an unknown layout; 2 for a wrong command line.

#include "platform/base/Error.h"
#include "platform/io/ReadFileBytes.h"
#include "platform/text/CodePage.h"
#include "platform/widgets/TApplication.h"
#include "preserve/Preservation.h"
#include "stream/StreamDump.h"
#include "ui/BuiltInLayouts.h"
#include "ui/Program.h"
#include "ui/TForm1.h"

#include <cstdio>
#include <string>
#include <string_view>

using namespace velmora;

namespace {

// The program's start as the editor makes it, on Qt's offscreen platform
// unless QT_QPA_PLATFORM names another; Qt sees none of this tool's
// arguments.
struct ProgramStart {
    int argc = 1;
    char name[sizeof "velmora-stream"] = "velmora-stream";
    char* argv[2] = {name, nullptr};
    ui::Program program{argc, argv, ui::Program::Display::OffscreenUnlessAsked};
};

int usage()
{
    std::fprintf(stderr,
                 "usage: velmora-stream dump FILE\n"
                 "       velmora-stream check FILE\n"
                 "       velmora-stream layout NAME   (NAME: TFORM1, TOKRIGHTDLG or TOKBOTTOMDLG)\n");
    return 2;
}

// Messages are single-byte text in the system code page; the terminal
// takes UTF-8. The message stands alone on its line, so a script can take
// the last line of standard error as it is.
void reportFailure(std::string_view what, const platform::Error& error)
{
    std::fprintf(stderr, "velmora-stream: %.*s failed:\n%s\n", static_cast<int>(what.size()), what.data(),
                 platform::toUtf8(error.message()).c_str());
}

int dump(const std::string& path)
{
    stream::StreamDump dump(platform::readFileBytes(path));
    std::fwrite(dump.text().data(), 1, dump.text().size(), stdout);
    return dump.complete() ? 0 : 1;
}

// The file is read exactly as the main window's construction reads its
// preservation file: into an empty main window, with the application set up
// as the program sets it up, and held to the same completeness rule. The
// window's creation handler is not run: what is checked is the file.
int check(const std::string& path)
{
    ProgramStart start;
    ui::TForm1 window(nullptr);
    preserve::restoreWindow(window, path);
    // The program's message loop delivers what building the window posted;
    // left queued, each widget's destruction would search the whole queue,
    // and a window of many menus would take the square of their number to go.
    start.program.application().deliverPostedEvents();
    return 0;
}

int layout(const std::string& name)
{
    const ProgramStart start;
    std::optional<std::string> bytes = ui::builtInLayoutStream(name);
    if (!bytes) {
        std::fprintf(stderr, "velmora-stream: no built-in layout %s (one of:", name.c_str());
        for (const std::string& known : ui::builtInLayoutNames())
            std::fprintf(stderr, " %s", known.c_str());
        std::fprintf(stderr, ")\n");
        return 1;
    }
    std::fwrite(bytes->data(), 1, bytes->size(), stdout);
    return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1;
}

struct Command {
    std::string_view name;
    int (*run)(const std::string& argument);
};

constexpr Command commands[] = {
    {"dump", dump},
    {"check", check},
    {"layout", layout},
};

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3)
        return usage();
    for (const Command& command : commands) {
        if (command.name != argv[1])
            continue;
        try {
            return command.run(argv[2]);
        } catch (const platform::Error& error) {
            reportFailure(std::string(command.name) + " " + argv[2], error);
            return 1;
        }
    }
    return usage();
}
