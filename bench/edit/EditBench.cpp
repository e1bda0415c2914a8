// The edit control on large documents, each figure beside a floor measured
// in the same run on the same files:
//
//   open    from Enter in the open dialog until the window is idle again,
//           against the floor of reading the file, making its line ends
//           uniform and decoding it (bench::floorWork, the one floor of
//           every benchmark; 100 MB <= 5 x floor); a 20 MB file
//           without a line break against one of short lines (<= 2 x); the
//           longest stretch in which the window's event loop did not run
//           (<= 50 ms); peak memory with 100 MB open (<= 1.1 x size + 40 MB).
//   clipboard  copy, cut, paste and undo of the whole of 280 MB by the keys:
//           the longest stretch in which the window's event loop did not run
//           (<= 50 ms each).
//   wrap    switching wrapping off and on again on the 100 MB document,
//           each until idle (<= 150 ms), and the longest block meanwhile
//           (<= 5 ms).
//   screen reader  the line, word and character at the caret of the 100 MB
//           document through the accessibility interface, and the value of
//           the whole control (<= 1 ms each).
//   key     a key typed at the end of the 100 MB wrapped document and in the
//           middle of the 20 MB line, until it is painted (<= 16 ms).
//   save    Save on the named 100 MB document, against copying the text out
//           and writing it with fsync (<= 1.5 x).
//   start   the start of a window whose preservation file holds the 100 MB
//           document, to its first paint, against an empty start plus three
//           times the floor of reading and decoding that file; peak memory
//           <= 1.5 x the file + 60 MB.
//   500 MB  a document of 500 MB opens (with --large); peak memory as for
//           100 MB.
//
// Each measurement runs in a fresh process of its own (this program started
// again with --child), so that peak memory and the allocator's state belong
// to that measurement alone.
//
//   edit_bench [--repeat N] [--folder DIR] [--large]

#include "bench/support/ChildProcess.h"
#include "bench/support/Documents.h"
#include "bench/support/Opening.h"
#include "platform/edit/LineEnds.h"
#include "platform/io/ReadFileBytes.h"
#include "platform/text/CodePage.h"
#include "platform/widgets/TApplication.h"
#include "platform/widgets/TMemo.h"
#include "platform/widgets/qt/EditView.h"
#include "ui/Program.h"
#include "ui/TForm1.h"

#include <QAccessible>
#include <QApplication>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using namespace velmora;

namespace {

constexpr int windowWidth = 915;
constexpr int windowHeight = 531;

using bench::elapsedMs;
using bench::Figures;
using bench::peakMb;
using bench::report;

double fileMb(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? static_cast<double>(st.st_size) / (1024.0 * 1024.0) : 0;
}

// --- in a child process --------------------------------------------------------

// The longest time the event loop did not run: a timer of 1 ms notes each
// turn of the loop.
class LoopWatch : public QObject {
public:
    explicit LoopWatch(const QElapsedTimer& clock) : m_clock(clock)
    {
        connect(&m_timer, &QTimer::timeout, this, [this] {
            const double now = elapsedMs(m_clock);
            m_longest = std::max(m_longest, now - m_last);
            m_last = now;
        });
    }
    void start()
    {
        m_last = elapsedMs(m_clock);
        m_longest = 0;
        m_timer.start(1);
    }
    double stop()
    {
        m_timer.stop();
        return std::max(m_longest, elapsedMs(m_clock) - m_last);
    }

private:
    const QElapsedTimer& m_clock;
    QTimer m_timer;
    double m_last = 0;
    double m_longest = 0;
};

// Runs the event loop until nothing is left to do: every posted event, the
// repaint and what it asked for, and the edit view's background layout.
void untilIdle(const platform::EditView* view = nullptr)
{
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    while (view && view->isLayingOut())
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 1);
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

// The program's own start, on the platform main() chose.
struct Program : ui::Program {
    Program(int& argc, char** argv) : ui::Program(argc, argv, ui::Program::Display::Desktop) {}
};

// The floor (see bench::floorWork).
int measureFloor(const std::string& file)
{
    QElapsedTimer clock;
    clock.start();
    const std::size_t chars = bench::floorWork(file);
    report({{"floor_ms", elapsedMs(clock)}, {"chars", static_cast<double>(chars)}});
    return 0;
}

// Copying the text out and writing it with fsync: the least a save does.
double plainSaveMs(const std::string& bytes, const std::string& file)
{
    QElapsedTimer clock;
    clock.start();
    const std::string text = bytes;
    return elapsedMs(clock) + bench::plainWriteMs(text, file);
}

// The time from a key press to the end of the paint that shows it; the
// median and the longest of `count` keys.
std::pair<double, double> keyToPaint(platform::EditView& view, int count)
{
    std::vector<double> times;
    for (int i = 0; i < count; ++i) {
        QElapsedTimer clock;
        clock.start();
        QKeyEvent press(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
        QApplication::sendEvent(&view, &press);
        view.viewport()->repaint();
        times.push_back(elapsedMs(clock));
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
        QApplication::sendEvent(&view, &release);
        untilIdle();
    }
    std::sort(times.begin(), times.end());
    return {times[times.size() / 2], times.back()};
}

// Runs `measure` on a shown main window of a program folder of its own,
// which is removed afterwards; the exit status is measure's, or 1 when the
// folder could not be removed (2 when it could not be made).
int inEditorWindow(int argc, char** argv, const std::function<int(ui::TForm1&)>& measure)
{
    Program program(argc, argv);
    const std::string programFolder = bench::temporaryFolder("edit-bench");
    if (programFolder.empty())
        return 2;
    int status = 0;
    {
        ui::TForm1 form(nullptr, std::string(programFolder) + "/");
        ui::Form1 = &form;
        form.doCreate();
        form.setBounds(0, 0, windowWidth, windowHeight);
        form.show();
        status = measure(form);
        form.hide();
        ui::Form1 = nullptr;
    }
    if (!bench::removeFolders({programFolder}))
        status = 1;
    return status;
}

int measureOpen(int argc, char** argv, const std::string& file, bool everything)
{
    return inEditorWindow(argc, argv, [&](ui::TForm1& form) {
        int status = 0;
        untilIdle();
        auto& view = *qobject_cast<platform::EditView*>(form.Memo1->widget());

        QElapsedTimer clock;
        clock.start();
        LoopWatch loop(clock);
        double pressed = -1;
        bench::openThroughDialog([&] { form.Ovrire1Click(&form); }, file, [&] {
            pressed = elapsedMs(clock);
            loop.start();
        });
        untilIdle(&view);
        const double idle = elapsedMs(clock);
        const double blocked = loop.stop();
        Figures figures{{"open_ms", idle - pressed}, {"blocked_ms", blocked}, {"open_peak_mb", peakMb()}};
        if (pressed < 0 || form.document().nomFichier() != file)
            status = 1;

        // A key in the middle of a single line, at the end of a document of
        // lines.
        const std::string text = form.Memo1->text();
        const bool oneLine = text.find('\n') == std::string::npos;
        const std::size_t at = oneLine ? text.size() / 2 : text.size();
        view.select(at, at);
        untilIdle(&view);
        const auto [keyMedian, keyLongest] = keyToPaint(view, 25);
        figures["key_ms"] = keyMedian;
        figures["key_max_ms"] = keyLongest;

        // What a screen reader asks at a caret move: the line, the word and
        // the character at the caret, each the median of 25 queries.
        if (QAccessibleTextInterface* text = QAccessible::queryAccessibleInterface(&view)->textInterface()) {
            const int caret = text->cursorPosition();
            for (const auto& [boundary, name] : {std::pair{QAccessible::LineBoundary, "a11y_line_ms"},
                                                 std::pair{QAccessible::WordBoundary, "a11y_word_ms"},
                                                 std::pair{QAccessible::CharBoundary, "a11y_char_ms"}}) {
                std::vector<double> times;
                for (int i = 0; i < 25; ++i) {
                    QElapsedTimer query;
                    query.start();
                    int start = 0;
                    int end = 0;
                    text->textAtOffset(std::max(0, caret - 1 - i), boundary, &start, &end);
                    times.push_back(elapsedMs(query));
                }
                std::sort(times.begin(), times.end());
                figures[name] = times[times.size() / 2];
            }
            // The value of the whole control, as a bridge may ask it.
            std::vector<double> times;
            for (int i = 0; i < 25; ++i) {
                QElapsedTimer query;
                query.start();
                const QString value = QAccessible::queryAccessibleInterface(&view)->text(QAccessible::Value);
                times.push_back(elapsedMs(query));
                if (value.isEmpty())
                    status = 1;
            }
            std::sort(times.begin(), times.end());
            figures["a11y_value_ms"] = times[times.size() / 2];
        }

        if (everything) {
            // Wrapping off, then on again, each until idle.
            for (const auto& [bars, name] : {std::pair{platform::ssBoth, "wrap_off_ms"}, std::pair{platform::ssVertical, "wrap_on_ms"}}) {
                QElapsedTimer switching;
                switching.start();
                loop.start();
                form.Memo1->setScrollBars(bars);
                untilIdle(&view);
                figures[name] = elapsedMs(switching);
                figures[std::string(name) + "_blocked"] = loop.stop();
            }
            // Save and the plain write take turns; the best of each counts.
            const std::string saved = file + ".saved.txt";
            form.document().setFile(saved, saved, saved);
            const std::string now = form.Memo1->text();
            double save = 1e300;
            double plain = 1e300;
            for (int round = 0; round < 2; ++round) {
                plain = std::min(plain, plainSaveMs(now, file + ".plain"));
                QElapsedTimer saving;
                saving.start();
                form.Enregistrer1Click(&form);
                save = std::min(save, elapsedMs(saving));
            }
            ::unlink(saved.c_str());
            figures["save_ms"] = save;
            figures["plain_save_ms"] = plain;
        }
        report(figures);
        return status;
    });
}

// Copy, cut and paste of the whole of `file` through the keys, each with
// the longest stretch in which the event loop did not run; beside them, the
// floor of copying the text's bytes once.
int measureClipboard(int argc, char** argv, const std::string& file)
{
    return inEditorWindow(argc, argv, [&](ui::TForm1& form) {
        int status = 0;
        form.Memo1->setText(platform::edit::normalizeLineEnds(platform::readFileBytes(file)));
        auto& view = *qobject_cast<platform::EditView*>(form.Memo1->widget());
        view.setFocus();
        untilIdle(&view);
        const std::string before = form.Memo1->text();

        QElapsedTimer clock;
        clock.start();
        LoopWatch loop(clock);
        Figures figures;
        const auto keys = [&](Qt::Key key, const char* name) {
            loop.start();
            QTimer::singleShot(0, &view, [&view, key] {
                QKeyEvent press(QEvent::KeyPress, key, Qt::ControlModifier);
                QApplication::sendEvent(&view, &press);
                QKeyEvent release(QEvent::KeyRelease, key, Qt::ControlModifier);
                QApplication::sendEvent(&view, &release);
            });
            untilIdle(&view);
            figures[name] = loop.stop();
        };
        keys(Qt::Key_A, "select_blocked");
        keys(Qt::Key_C, "copy_blocked");
        // Pasted over the whole selection: the text stays within the capacity.
        keys(Qt::Key_V, "paste_blocked");
        keys(Qt::Key_A, "select_blocked");
        keys(Qt::Key_X, "cut_blocked");
        if (!form.Memo1->text().empty())
            status = 1;
        keys(Qt::Key_V, "paste_after_cut_blocked");
        if (form.Memo1->text() != before)
            status = 1;
        // The one undo step takes the whole paste back.
        keys(Qt::Key_Z, "undo_paste_blocked");
        if (!form.Memo1->text().empty())
            status = 1;

        QElapsedTimer copying;
        copying.start();
        const std::string copy = before;
        figures["bytes_copy_ms"] = elapsedMs(copying);
        report(figures);
        return status;
    });
}

// A run that ends with `file` in the memo: its end writes the preservation
// file into `folder`/Preserve/. An empty `file` leaves the memo empty.
int preparePreservation(int argc, char** argv, const std::string& folder, const std::string& file)
{
    Program program(argc, argv);
    ui::TForm1 form(nullptr, folder + "/");
    ui::Form1 = &form;
    form.doCreate();
    form.setBounds(0, 0, windowWidth, windowHeight);
    form.show();
    if (!file.empty())
        form.Memo1->setText(platform::edit::normalizeLineEnds(platform::readFileBytes(file)));
    untilIdle();
    form.beforeDestruction();
    ui::Form1 = nullptr;
    return 0;
}

// A start from the preservation file in `folder`, to the first paint.
int measureStart(int argc, char** argv, const std::string& folder)
{
    QElapsedTimer clock;
    clock.start();
    Program program(argc, argv);
    ui::TForm1 form(nullptr, folder + "/");
    ui::Form1 = &form;
    form.doCreate();
    form.show();
    untilIdle();
    report({{"start_ms", elapsedMs(clock)}, {"start_peak_mb", peakMb()}});
    form.hide();
    ui::Form1 = nullptr;
    return 0;
}

// Reading the preservation file and decoding it: what any start from it
// must do.
int measureStartFloor(const std::string& file)
{
    QElapsedTimer clock;
    clock.start();
    const std::u16string decoded = platform::toUtf16(platform::readFileBytes(file));
    report({{"sav_floor_ms", elapsedMs(clock)}, {"chars", static_cast<double>(decoded.size())}});
    return 0;
}

// --- the run ------------------------------------------------------------------

using bench::runChild;

constexpr auto at = &bench::figureOf;
constexpr auto line = &bench::limitLine;

// A block's worst run, with the median run beside it: on a loaded machine
// one run's stall says more about the machine than about the program.
bool blockLine(const char* what, const Figures& f, const char* key, double limit = 50)
{
    const bool ok = line(what, at(f, key), "ms", limit, "");
    std::printf("  %-44s %9.1f ms\n", "  (median run)", at(f, (std::string(key) + "_median").c_str()));
    return ok;
}

int runAll(int repeat, std::string folder, bool large)
{
    bool ownFolder = false;
    if (folder.empty()) {
        folder = bench::temporaryFolder("edit-bench-docs");
        if (folder.empty())
            return 2;
        ownFolder = true;
    }
    const std::string big = folder + "/lines-100.txt";
    const std::string lines20 = folder + "/lines-20.txt";
    const std::string line20 = folder + "/line-20.txt";
    bench::makeProse(big, std::size_t{100} << 20, bench::LineBreaks::Lf);
    bench::makeProse(lines20, std::size_t{20} << 20, bench::LineBreaks::Lf);
    bench::makeProse(line20, std::size_t{20} << 20, bench::LineBreaks::None);
    const double bigMb = fileMb(big);

    bool met = true;
    std::printf("edit_bench: medians of %d run(s); blocks and peaks are the worst run.\n\n", repeat);

    const Figures floor = bench::measureRepeated({"floor", big}, repeat);
    const Figures open = bench::measureRepeated({"open", big, "1"}, repeat);
    std::printf("100 MB of short lines, wrapped (floor %.1f ms)\n", at(floor, "floor_ms"));
    met &= line("open until idle", at(open, "open_ms"), "ms", 5 * at(floor, "floor_ms"), "5 x floor");
    met &= blockLine("longest block during the open", open, "blocked_ms");
    met &= line("peak memory with it open", at(open, "open_peak_mb"), "MB", 1.1 * bigMb + 40, "1.1 x size + 40 MB");
    met &= line("wrapping off, until idle", at(open, "wrap_off_ms"), "ms", 150, "");
    met &= line("wrapping on, until idle", at(open, "wrap_on_ms"), "ms", 150, "");
    met &= blockLine("longest block, switching wrapping off", open, "wrap_off_ms_blocked", 5);
    met &= blockLine("longest block, switching wrapping on", open, "wrap_on_ms_blocked", 5);
    met &= line("key at the end to its paint (median)", at(open, "key_ms"), "ms", 16, "");
    met &= line("key at the end to its paint (longest)", at(open, "key_max_ms"), "ms", 16, "");
    met &= line("save", at(open, "save_ms"), "ms", 1.5 * at(open, "plain_save_ms"), "1.5 x copy + write + fsync");
    met &= line("screen reader: line at the caret", at(open, "a11y_line_ms"), "ms", 1, "");
    met &= line("screen reader: word at the caret", at(open, "a11y_word_ms"), "ms", 1, "");
    met &= line("screen reader: character at the caret", at(open, "a11y_char_ms"), "ms", 1, "");
    met &= line("screen reader: value of the control", at(open, "a11y_value_ms"), "ms", 1, "");

    const std::string text280 = folder + "/lines-280.txt";
    bench::makeProse(text280, std::size_t{280} << 20, bench::LineBreaks::Lf);
    const Figures clipboard = bench::measureRepeated({"clipboard", text280}, repeat);
    ::unlink(text280.c_str());
    std::printf("\nClipboard, the whole of 280 MB of short lines (copying its bytes once: %.1f ms)\n",
                at(clipboard, "bytes_copy_ms"));
    met &= blockLine("longest block, copy", clipboard, "copy_blocked");
    met &= blockLine("longest block, paste over the selection", clipboard, "paste_blocked");
    met &= blockLine("longest block, cut", clipboard, "cut_blocked");
    met &= blockLine("longest block, paste into the emptied memo", clipboard, "paste_after_cut_blocked");
    met &= blockLine("longest block, undoing that paste", clipboard, "undo_paste_blocked");

    const Figures shortLines = bench::measureRepeated({"open", lines20, "0"}, repeat);
    const Figures oneLine = bench::measureRepeated({"open", line20, "0"}, repeat);
    std::printf("\n20 MB without a line break against 20 MB of short lines (%.1f ms)\n", at(shortLines, "open_ms"));
    met &= line("open until idle", at(oneLine, "open_ms"), "ms", 2 * at(shortLines, "open_ms"), "2 x short lines");
    met &= blockLine("longest block during the open", oneLine, "blocked_ms");
    met &= blockLine("longest block, short lines", shortLines, "blocked_ms");
    met &= line("key in the middle to its paint (median)", at(oneLine, "key_ms"), "ms", 16, "");
    met &= line("key in the middle to its paint (longest)", at(oneLine, "key_max_ms"), "ms", 16, "");

    const std::string emptyHome = folder + "/empty-home";
    const std::string bigHome = folder + "/big-home";
    ::mkdir(emptyHome.c_str(), 0755);
    ::mkdir(bigHome.c_str(), 0755);
    runChild({"prepare", emptyHome, ""});
    runChild({"prepare", bigHome, big});
    const std::string sav = bigHome + "/Preserve/TForm1.sav";
    const double savMb = fileMb(sav);
    const Figures emptyStart = bench::measureRepeated({"start", emptyHome}, repeat);
    const Figures bigStart = bench::measureRepeated({"start", bigHome}, repeat);
    const Figures savFloor = bench::measureRepeated({"savfloor", sav}, repeat);
    std::printf("\nStart with a preservation file of %.0f MB (empty start %.1f ms, its floor %.1f ms)\n", savMb,
                at(emptyStart, "start_ms"), at(savFloor, "sav_floor_ms"));
    met &= line("start to first paint", at(bigStart, "start_ms"), "ms",
                at(emptyStart, "start_ms") + 3 * at(savFloor, "sav_floor_ms"), "empty start + 3 x floor");
    met &= line("peak memory", at(bigStart, "start_peak_mb"), "MB", 1.5 * savMb + 60, "1.5 x file + 60 MB");

    if (large) {
        const std::string huge = folder + "/lines-500.txt";
        bench::makeProse(huge, std::size_t{500} << 20, bench::LineBreaks::Lf);
        const Figures hugeOpen = bench::measureRepeated({"open", huge, "0"}, 1);
        std::printf("\n500 MB of short lines\n");
        met &= line("opens (until idle)", at(hugeOpen, "open_ms"), "ms", 1e9, "");
        met &= line("peak memory with it open", at(hugeOpen, "open_peak_mb"), "MB", 1.1 * fileMb(huge) + 40,
                    "1.1 x size + 40 MB");
        ::unlink(huge.c_str());
    }

    for (const std::string& f : {big, lines20, line20})
        ::unlink(f.c_str());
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
        if (what == "floor")
            return measureFloor(a);
        if (what == "open")
            return measureOpen(argc, argv, a, b == "1");
        if (what == "clipboard")
            return measureClipboard(argc, argv, a);
        if (what == "prepare")
            return preparePreservation(argc, argv, a, b);
        if (what == "start")
            return measureStart(argc, argv, a);
        if (what == "savfloor")
            return measureStartFloor(a);
        return 2;
    }
    int repeat = 3;
    std::string folder;
    bool large = false;
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        if (option == "--repeat" && i + 1 < argc)
            repeat = std::max(1, std::atoi(argv[++i]));
        else if (option == "--folder" && i + 1 < argc)
            folder = argv[++i];
        else if (option == "--large")
            large = true;
    }
    return runAll(repeat, folder, large);
}
