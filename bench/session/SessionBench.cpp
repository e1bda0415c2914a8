// The editor's start and end, each run as the program runs them (its own
// process, the editor's run with its three windows, its drafts and its
// preservation file), timed from outside the process:
//
//   quit    Fichier > Quitter with the 100 MB document open and laid out
//           (wrapping on) until the process has ended, beside writing as
//           many bytes as the preservation file then holds in one go and
//           flushing them (limit 300 ms).
//   start   from the launch of the process to its first paint: a bare Qt
//           window; the editor's empty start (limit bare + 10 ms); the start
//           after that quit, whose preservation file holds the document's
//           lines (limit empty start + 30 ms, peak memory empty start's
//           + 10 MB).
//
// Each figure is the median of its runs (peaks: the worst run); the
// processes of a row take turns with those of the row it is compared with.
//
//   session_bench [--repeat N] [--folder DIR] [--mb MB]

#include "bench/support/ChildProcess.h"
#include "bench/support/Documents.h"
#include "bench/support/Opening.h"
#include "platform/widgets/TMemo.h"
#include "platform/widgets/qt/EditView.h"
#include "ui/Program.h"
#include "ui/TForm1.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <functional>
#include <memory>
#include <map>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using namespace velmora;

namespace {

using bench::Figures;

// The machine's monotonic clock, the same in every process.
double monotonicMs()
{
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

double fileMb(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? static_cast<double>(st.st_size) / (1024.0 * 1024.0) : 0;
}

// --- in a child process --------------------------------------------------------

// Notes the end of the first paint of any window: the first paint event
// starts the backing store's paint of the whole window, and a zero timer
// runs once that paint is over. Then reports the time since `launched` and
// the peak memory, and ends the process at once, so that nothing is written
// at its end.
class FirstPaint : public QObject {
public:
    explicit FirstPaint(double launched) : m_launched(launched) { qApp->installEventFilter(this); }

    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && !m_seen) {
            m_seen = true;
            QTimer::singleShot(0, [this] {
                bench::report({{"start_ms", monotonicMs() - m_launched}, {"start_peak_mb", bench::peakMb()}});
                std::_Exit(0);
            });
        }
        return false;
    }

private:
    double m_launched;
    bool m_seen = false;
};

ui::Program::Places places(const std::string& home)
{
    return {home + "/", home + "/velmora", home + "/Drafts/"};
}

// The editor's start with its preservation home in `home`, until its first paint.
int measureStart(int argc, char** argv, const std::string& home, double launched)
{
    ui::Program program(argc, argv, ui::Program::Display::Desktop);
    FirstPaint paint(launched);
    return program.runEditor(places(home));
}

// A bare Qt window of the main window's size, until its first paint.
int measureBareStart(int argc, char** argv, double launched)
{
    QApplication application(argc, argv);
    FirstPaint paint(launched);
    QWidget window;
    window.resize(915, 531);
    window.show();
    return application.exec();
}

// The editor's run: `file` opened through the open dialog and laid out, then
// Fichier > Quitter; the time of the click is reported, and the parent takes
// the end of the process.
int measureQuit(int argc, char** argv, const std::string& home, const std::string& file)
{
    auto program = std::make_unique<ui::Program>(argc, argv, ui::Program::Display::Desktop);
    QTimer::singleShot(0, [&] {
        ui::TForm1& form = *ui::Form1;
        if (!file.empty())
            bench::openThroughDialog([&] { form.Ovrire1Click(&form); }, file, [] {});
        const auto* view = qobject_cast<const platform::EditView*>(form.Memo1->widget());
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents(QEventLoop::AllEvents);
        while (view->isLayingOut())
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 1);
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        bench::report({{"quit_at", monotonicMs()}, {"open_peak_mb", bench::peakMb()}});
        form.Quitter1Click(&form);
    });
    return program->runEditor(places(home));
}

// --- the run ------------------------------------------------------------------

constexpr auto at = &bench::figureOf;
constexpr auto line = &bench::limitLine;

// Runs each child of `children` once per round, in turn, `repeat` rounds;
// each child's figures are the medians of its runs, peaks the worst run.
std::vector<Figures> alternate(const std::vector<std::function<Figures()>>& children, int repeat)
{
    std::vector<std::map<std::string, std::vector<double>>> runs(children.size());
    for (int round = 0; round < repeat; ++round) {
        for (std::size_t i = 0; i < children.size(); ++i) {
            for (const auto& [key, value] : children[i]())
                runs[i][key].push_back(value);
        }
    }
    std::vector<Figures> figures(children.size());
    for (std::size_t i = 0; i < children.size(); ++i) {
        for (auto& [key, values] : runs[i]) {
            std::sort(values.begin(), values.end());
            figures[i][key] = key.find("peak") != std::string::npos ? values.back() : values[values.size() / 2];
        }
    }
    return figures;
}

Figures start(const std::vector<std::string>& arguments)
{
    std::vector<std::string> withLaunch = arguments;
    withLaunch.push_back(std::to_string(monotonicMs()));
    return bench::runChild(withLaunch);
}

int runAll(int repeat, std::string folder, std::size_t megabytes)
{
    bool ownFolder = false;
    if (folder.empty()) {
        folder = bench::temporaryFolder("session-bench");
        if (folder.empty())
            return 2;
        ownFolder = true;
    }
    const std::string document = folder + "/lines.txt";
    bench::makeProse(document, megabytes << 20, bench::LineBreaks::Lf);
    const std::string emptyHome = folder + "/empty-home";
    const std::string bigHome = folder + "/big-home";
    ::mkdir(emptyHome.c_str(), 0755);
    ::mkdir(bigHome.c_str(), 0755);
    const std::string sav = bigHome + "/Preserve/TForm1.sav";
    bool met = true;
    std::printf("session_bench: medians of %d run(s) taking turns; peaks are the worst run.\n\n", repeat);

    // The quit, and the plain write of as many bytes as it left in the file.
    std::vector<double> quits;
    std::vector<double> floors;
    double openPeak = 0;
    for (int round = 0; round < repeat; ++round) {
        const Figures quit = bench::runChild({"quit", bigHome, document});
        const double ended = monotonicMs();
        quits.push_back(at(quit, "quit_at") < 0 ? -1 : ended - at(quit, "quit_at"));
        openPeak = std::max(openPeak, at(quit, "open_peak_mb"));
        struct stat st {};
        ::stat(sav.c_str(), &st);
        floors.push_back(bench::plainWriteMs(std::string(static_cast<std::size_t>(st.st_size), 'x'), folder + "/plain"));
    }
    std::sort(quits.begin(), quits.end());
    std::sort(floors.begin(), floors.end());
    const double quitMs = quits[quits.size() / 2];
    const double floorMs = floors[floors.size() / 2];
    const double savMb = fileMb(sav);
    std::printf("Quit with %zu MB of short lines open, wrapped (preservation file %.0f MB; peak while open %.0f MB)\n",
                megabytes, savMb, openPeak);
    met &= line("Quitter until the process ends", quitMs, "ms", 300, "");
    std::printf("  %-40s %9.1f ms   ratio %.2f\n", "  write and flush of as many bytes", floorMs, quitMs / floorMs);

    // The starts: a bare window, the editor's empty start, the start after the quit.
    // The empty start follows the quit of a run that opened nothing.
    bench::runChild({"quit", emptyHome, ""});
    const std::vector<Figures> starts = alternate({[] { return start({"bare"}); },
                                                   [&] { return start({"start", emptyHome}); },
                                                   [&] { return start({"start", bigHome}); }},
                                                  repeat);
    const Figures& bare = starts[0];
    const Figures& empty = starts[1];
    const Figures& big = starts[2];
    std::printf("\nStart to first paint (bare Qt window %.1f ms, %.0f MB)\n", at(bare, "start_ms"),
                at(bare, "start_peak_mb"));
    met &= line("empty start", at(empty, "start_ms"), "ms", at(bare, "start_ms") + 10, "bare window + 10 ms");
    std::printf("  %-40s %9.1f MB\n", "  its peak memory", at(empty, "start_peak_mb"));
    met &= line("start after the quit", at(big, "start_ms"), "ms", at(empty, "start_ms") + 30, "empty start + 30 ms");
    met &= line("  its peak memory", at(big, "start_peak_mb"), "MB", at(empty, "start_peak_mb") + 10,
                "empty start + 10 MB");

    ::unlink(document.c_str());
    met &= bench::removeFolders({emptyHome, bigHome});
    if (ownFolder)
        ::rmdir(folder.c_str());
    return bench::verdict(met);
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (argc >= 3 && std::strcmp(argv[1], "--child") == 0) {
        const std::string what = argv[2];
        const std::string a = argc > 3 ? argv[3] : "";
        const std::string b = argc > 4 ? argv[4] : "";
        int qtArgc = 1;
        if (what == "bare")
            return measureBareStart(qtArgc, argv, std::atof(a.c_str()));
        if (what == "start")
            return measureStart(qtArgc, argv, a, std::atof(b.c_str()));
        if (what == "quit")
            return measureQuit(qtArgc, argv, a, b);
        return 2;
    }
    int repeat = 5;
    std::string folder;
    std::size_t megabytes = 100;
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        if (option == "--repeat" && i + 1 < argc)
            repeat = std::max(1, std::atoi(argv[++i]));
        else if (option == "--folder" && i + 1 < argc)
            folder = argv[++i];
        else if (option == "--mb" && i + 1 < argc)
            megabytes = std::max(1, std::atoi(argv[++i]));
    }
    return runAll(repeat, folder, megabytes);
}
