// How the main window's read, first showing and end grow with the number of
// records of one kind in its preservation file: plain components, menu-bar
// entries, menu entries each inside the one before, and edit controls side
// by side. Each stream is the built-in layout with the records added, built
// here. For each kind and size it prints the milliseconds of the three steps
// and their ratio to the same step at 10^3 records of that kind, beside the
// ratio of the sizes: a step that stays linear has a ratio near the sizes'.
//
//   stream_window_bench [MAX_RECORDS]   (10^5 unless given; plain components
//                                        go one power of ten further)

#include "platform/io/MemorySource.h"
#include "platform/widgets/TApplication.h"
#include "preserve/Preservation.h"
#include "ui/BuiltInLayouts.h"
#include "ui/Program.h"
#include "ui/TForm1.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace {

using namespace velmora;
using Clock = std::chrono::steady_clock;

std::string shortString(std::string_view text) { return static_cast<char>(text.size()) + std::string(text); }

const std::string end(1, '\0');

struct Kind {
    const char* name;
    // The records to add and where: before the menu's record (controls and
    // components of the window) or at the end of the menu's entries.
    bool inMenu;
    std::function<std::string(std::size_t)> records;
};

std::string repeated(const std::string& piece, std::size_t count)
{
    std::string out;
    out.reserve(piece.size() * count);
    for (std::size_t i = 0; i < count; ++i)
        out += piece;
    return out;
}

const std::string caption = shortString("Caption") + "\x06" + shortString("e");

const Kind kinds[] = {
    {"plain components", false,
     [](std::size_t n) { return repeated(shortString("TComponent") + shortString("") + end + end, n); }},
    {"menu-bar entries", true,
     [](std::size_t n) { return repeated(shortString("TMenuItem") + shortString("") + caption + end + end, n); }},
    {"nested menu entries", true,
     [](std::size_t n) {
         return repeated(shortString("TMenuItem") + shortString("") + caption + end, n) + std::string(n, '\0');
     }},
    {"edit controls", false,
     [](std::size_t n) { return repeated(shortString("TMemo") + shortString("") + end + end, n); }},
};

std::string streamOf(const Kind& kind, std::size_t count)
{
    const std::string layout = ui::builtInLayoutStream("TFORM1").value();
    const std::size_t menu = layout.find(shortString("TMainMenu") + shortString("MainMenu1"));
    // The menu's children end just before the next record of the window.
    const std::size_t afterMenu = layout.find(shortString("TXPManifest") + shortString("XPManifest1")) - 1;
    const std::size_t at = kind.inMenu ? afterMenu : menu;
    return layout.substr(0, at) + kind.records(count) + layout.substr(at);
}

double msSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

struct Figures {
    double read, show, exit;
};

Figures measure(platform::TApplication& application, const std::string& bytes)
{
    Figures f{};
    auto start = Clock::now();
    auto* window = new ui::TForm1(nullptr);
    platform::MemorySource source(bytes);
    preserve::readWindow(*window, source);
    application.deliverPostedEvents();
    f.read = msSince(start);
    start = Clock::now();
    window->show();
    application.deliverPostedEvents();
    f.show = msSince(start);
    start = Clock::now();
    delete window;
    application.deliverPostedEvents();
    f.exit = msSince(start);
    return f;
}

} // namespace

int main(int argc, char** argv)
{
    const std::size_t largest = argc > 1 ? std::strtoull(argv[1], nullptr, 10) : 100000;
    int qtArgc = 1;
    ui::Program program(qtArgc, argv, ui::Program::Display::OffscreenUnlessAsked);
    std::printf("%-20s %9s %10s %10s %10s   ratios to 10^3: records  read  show  exit\n", "kind", "records",
                "read ms", "show ms", "exit ms");
    for (const Kind& kind : kinds) {
        const std::size_t top = kind.inMenu || std::string(kind.name) != "plain components" ? largest : largest * 10;
        Figures base{};
        for (std::size_t count = 1000; count <= top; count *= 10) {
            const Figures f = measure(program.application(), streamOf(kind, count));
            if (count == 1000)
                base = f;
            std::printf("%-20s %9zu %10.1f %10.1f %10.1f   %22zu %5.0f %5.0f %5.0f\n", kind.name, count, f.read, f.show,
                        f.exit, count / 1000, f.read / base.read, f.show / base.show, f.exit / base.exit);
            std::fflush(stdout);
        }
    }
    return 0;
}
