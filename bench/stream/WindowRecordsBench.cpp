// How the main window's read, first showing and end grow with the number of
// records of one kind in its preservation file: plain components, menu-bar
// entries, menu entries each inside the one before, and edit controls side
// by side. Each stream is the built-in layout with the records added, built
// here. For each kind and size it prints the milliseconds of the three steps
// and their ratio to the same step at 10^3 records of that kind, beside the
// ratio of the sizes: a step that stays linear has a ratio near the sizes'.
//
// Then the memo's lines of a large document (100 MB of prose with wrapping
// on, unless given): writing the preservation file beside a plain write of
// as many bytes flushed to disk, and reading it at the next start beside
// reading the file of an empty document.
//
//   stream_window_bench [MAX_RECORDS [DOCUMENT_MB [KIND]]]   (10^5 and 100
//                        unless given; plain components go one power of ten
//                        further; KIND, the start of a kind's name, measures
//                        that kind alone and leaves out the memo's lines)

#include "bench/support/ChildProcess.h"
#include "bench/support/Documents.h"
#include "platform/io/ReadFileBytes.h"
#include "platform/io/MemorySource.h"
#include "platform/widgets/TMemo.h"
#include "platform/widgets/TApplication.h"
#include "preserve/Preservation.h"
#include "ui/BuiltInLayouts.h"
#include "ui/Form1Layout.h"
#include "ui/Program.h"
#include "tests/support/StreamBytes.h"
#include "ui/TForm1.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace velmora;
using Clock = std::chrono::steady_clock;
using velmora::test::repeated;

std::string shortString(std::string_view text) { return static_cast<char>(text.size()) + std::string(text); }

const std::string end(1, '\0');

struct Kind {
    const char* name;
    // The records to add and where: before the menu's record (controls and
    // components of the window) or at the end of the menu's entries.
    bool inMenu;
    std::function<std::string(std::size_t)> records;
};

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

double readMs(platform::TApplication& application, const std::string& path)
{
    const auto start = Clock::now();
    {
        ui::TForm1 window(nullptr);
        preserve::restoreWindow(window, path);
        application.deliverPostedEvents();
    }
    return msSince(start);
}

void memoLines(platform::TApplication& application, std::size_t megabytes)
{
    const char* tmp = std::getenv("TMPDIR");
    const std::string folder = std::string(tmp && *tmp ? tmp : "/tmp") + "/velmora-window-bench-" + std::to_string(::getpid());
    ::mkdir(folder.c_str(), 0700);
    const std::string document = folder + "/document.txt";
    const std::string large = folder + "/large.sav";
    const std::string empty = folder + "/empty.sav";
    bench::makeProse(document, megabytes << 20, bench::LineBreaks::CrLf);

    ui::TForm1 form(nullptr);
    ui::buildForm1Layout(form);
    form.show();
    application.deliverPostedEvents();
    preserve::preserveWindow(form, empty);
    form.Memo1->setText(platform::readFileBytes(document));
    form.Memo1->lineCount(); // The display lines laid out, as at a quit.
    auto start = Clock::now();
    preserve::preserveWindow(form, large);
    const double write = msSince(start);
    struct stat info {};
    ::stat(large.c_str(), &info);
    const double floor = bench::plainWriteMs(std::string(static_cast<std::size_t>(info.st_size), 'x'), folder + "/plain");
    form.hide();

    readMs(application, empty); // The first read pays for fonts and classes.
    const double readEmpty = readMs(application, empty);
    const double readLarge = readMs(application, large);
    std::printf("\nmemo lines of %zu MB of prose, wrapped: a file of %lld bytes\n", megabytes,
                static_cast<long long>(info.st_size));
    std::printf("write %8.1f ms   plain write and flush of as many bytes %8.1f ms   ratio %.2f\n", write, floor,
                write / floor);
    std::printf("read  %8.1f ms   read of an empty document's file      %8.1f ms   difference %.1f ms\n", readLarge,
                readEmpty, readLarge - readEmpty);

    // A quit as the application ends it: the window writes its file and
    // goes, with the document in it, beside the same for an empty document.
    struct Quit {
        double write, end;
    };
    const auto quit = [&](bool withDocument) {
        auto* window = new ui::TForm1(nullptr, folder + "/");
        window->show();
        application.deliverPostedEvents();
        if (withDocument) {
            window->Memo1->setText(platform::readFileBytes(document));
            window->Memo1->lineCount();
        }
        auto begin = Clock::now();
        window->beforeDestruction();
        Quit q{msSince(begin), 0};
        begin = Clock::now();
        delete window;
        application.deliverPostedEvents();
        q.end = msSince(begin);
        return q;
    };
    const std::string saved = preserve::preservationPath(folder + "/Preserve/", "TForm1");
    quit(false);
    const Quit quitEmpty = quit(false);
    const Quit quitLarge = quit(true);
    std::printf("quit %8.1f ms   quit with an empty document            %8.1f ms   ratio to the plain write %.2f\n",
                quitLarge.write + quitLarge.end, quitEmpty.write + quitEmpty.end,
                (quitLarge.write + quitLarge.end) / floor);
    std::printf("     of which the window's end %.1f ms (empty: %.1f ms)\n", quitLarge.end, quitEmpty.end);
    for (const std::string& file : {document, large, empty, saved})
        std::remove(file.c_str());
    ::rmdir((folder + "/Preserve").c_str());
    ::rmdir(folder.c_str());
}

} // namespace

int main(int argc, char** argv)
{
    const std::size_t largest = argc > 1 ? std::strtoull(argv[1], nullptr, 10) : 100000;
    int qtArgc = 1;
    ui::Program program(qtArgc, argv, ui::Program::Display::OffscreenUnlessAsked);
    std::printf("%-20s %9s %10s %10s %10s   ratios to 10^3: records  read  show  exit\n", "kind", "records",
                "read ms", "show ms", "exit ms");
    const std::string only = argc > 3 ? argv[3] : "";
    for (const Kind& kind : kinds) {
        if (!std::string_view(kind.name).starts_with(only))
            continue;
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
    if (only.empty())
        memoLines(program.application(), argc > 2 ? std::strtoull(argv[2], nullptr, 10) : 100);
    return 0;
}
