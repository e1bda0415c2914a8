// How long opening and saving a document takes through the main window's own
// commands, edit control included, beside two baselines measured in the same
// run on the same files:
//
//   floor  reading the file, one pass of line-end normalisation and the
//          decoding into the control's characters: what any open must do
//          (bench::floorWork, the floor of every benchmark);
//   bare   a bare QPlainTextEdit, shown at the window's size, taking the same
//          decoded text with setPlainText and painting it once.
//
// Open is timed from the moment the person presses Enter in the open dialog
// to the first paint after the command; save is Save on the named document,
// against the text's extraction plus a plain write and fsync of the same
// bytes. Targets: open <= 1.2 x (floor + bare), save <= 2 x that baseline,
// and a peak memory no more than the bare control's plus twice the file's
// size. The longest stretch without a repaint of the edit control during the
// open is shown as well.
//
// Each measurement runs in a fresh process of its own (this program started
// again with --child), so that peak memory and the allocator's state belong
// to that measurement alone.
//
//   files_bench [--sizes 1,20,100] [--repeat N] [--folder DIR]

#include "bench/support/ChildProcess.h"
#include "bench/support/Documents.h"
#include "bench/support/Opening.h"
#include "platform/edit/LineEnds.h"
#include "platform/io/ReadFileBytes.h"
#include "platform/text/CodePage.h"
#include "platform/widgets/TMemo.h"
#include "ui/Program.h"
#include "ui/TForm1.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTimer>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using namespace velmora;

namespace {

constexpr int windowWidth = 915;
constexpr int windowHeight = 531;

struct LineEndKind {
    bench::LineBreaks kind;
    const char* name;
};

constexpr std::array lineEndKinds{
    LineEndKind{bench::LineBreaks::Lf, "LF"},
    LineEndKind{bench::LineBreaks::CrLf, "CRLF"},
    LineEndKind{bench::LineBreaks::Mixed, "mixed"},
};

using bench::elapsedMs;
using bench::Figures;
using bench::peakMb;
using bench::report;

// --- the measurements, each in a process of its own ------------------------

QString decodedText(const std::string& file)
{
    const std::u16string text = platform::toUtf16(platform::edit::normalizeLineEnds(platform::readFileBytes(file)));
    return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

// The floor (see bench::floorWork).
int measureFloor(const std::string& file)
{
    QElapsedTimer clock;
    clock.start();
    const std::size_t chars = bench::floorWork(file);
    report({{"floor_ms", elapsedMs(clock)}, {"chars", static_cast<double>(chars)}});
    return 0;
}

int measureBare(int argc, char** argv, const std::string& file, bool wrap)
{
    QApplication app(argc, argv);
    QString decoded = decodedText(file);
    QPlainTextEdit edit;
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(19);
    edit.setFont(font);
    edit.setLineWrapMode(wrap ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
    edit.resize(windowWidth, windowHeight);
    edit.show();
    QCoreApplication::processEvents();

    QElapsedTimer clock;
    clock.start();
    edit.setPlainText(decoded);
    QCoreApplication::processEvents();
    const double ms = elapsedMs(clock);
    report({{"bare_ms", ms}, {"bare_peak_mb", peakMb()}});
    return 0;
}

// Notes when any of the program's widgets paints: the edit control as it
// fills, the progress box as it advances.
class PaintClock : public QObject {
public:
    explicit PaintClock(const QElapsedTimer& clock) : m_clock(clock) { qApp->installEventFilter(this); }
    ~PaintClock() override { qApp->removeEventFilter(this); }
    std::vector<double> times;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            times.push_back(elapsedMs(m_clock));
        return false;
    }

private:
    const QElapsedTimer& m_clock;
};

// The longest stretch between `from` and `to` without a paint.
double longestGap(const std::vector<double>& paints, double from, double to)
{
    double last = from;
    double longest = 0;
    for (double t : paints) {
        if (t < from || t > to)
            continue;
        longest = std::max(longest, t - last);
        last = t;
    }
    return std::max(longest, to - last);
}

// The plain write the save is compared with: the text taken out of the
// control, written in one go to a new file and flushed to disk.
double plainSaveMs(platform::TMemo& memo, const std::string& file)
{
    QElapsedTimer clock;
    clock.start();
    const std::string text = memo.text();
    return elapsedMs(clock) + bench::plainWriteMs(text, file);
}

int measureCommands(int argc, char** argv, const std::string& file, bool wrap)
{
    ui::Program program(argc, argv, ui::Program::Display::Desktop);

    const std::string programFolder = bench::temporaryFolder("files-bench");
    if (programFolder.empty())
        return 2;
    int status = 0;
    {
        ui::TForm1 form(nullptr, std::string(programFolder) + "/");
        ui::Form1 = &form;
        form.doCreate();
        form.Memo1->setWordWrap(wrap);
        form.show();
        QCoreApplication::processEvents();

        QElapsedTimer clock;
        clock.start();
        PaintClock paints(clock);
        double pressed = -1;
        bench::openThroughDialog([&] { form.Ovrire1Click(&form); }, file, [&] { pressed = elapsedMs(clock); });
        QCoreApplication::processEvents();
        const double shown = elapsedMs(clock);
        const double openPeak = peakMb();
        if (pressed < 0 || form.document().nomFichier() != file)
            status = 1;

        // Save and the plain write take turns; the best of each counts. The
        // document is saved beside the original, which the next measurement
        // opens unchanged.
        const std::string saved = file + ".saved.txt";
        form.document().setFile(saved, saved, saved);
        double save = 1e300;
        double plain = 1e300;
        for (int round = 0; round < 2; ++round) {
            plain = std::min(plain, plainSaveMs(*form.Memo1, file + ".plain"));
            QElapsedTimer saving;
            saving.start();
            form.Enregistrer1Click(&form);
            save = std::min(save, elapsedMs(saving));
        }
        ::unlink(saved.c_str());
        report({{"open_ms", shown - pressed},
                {"gap_ms", longestGap(paints.times, pressed, shown)},
                {"open_peak_mb", openPeak},
                {"save_ms", save},
                {"plain_save_ms", plain},
                {"peak_mb", peakMb()}});
        form.hide();
        ui::Form1 = nullptr;
    }
    if (!bench::removeFolders({programFolder}))
        status = 1;
    return status;
}

// --- the run ------------------------------------------------------------------

// Runs one measurement `repeat` times, each in a fresh process.
Figures measure(const std::string& what, const std::string& file, bool wrap, int repeat)
{
    return bench::measureRepeated({what, file, wrap ? "1" : "0"}, repeat);
}

std::vector<int> parseSizes(const std::string& list)
{
    std::vector<int> sizes;
    std::istringstream in(list);
    std::string item;
    while (std::getline(in, item, ','))
        sizes.push_back(std::stoi(item));
    return sizes;
}

const char* verdict(bool ok) { return ok ? "ok" : "MISSED"; }

int runAll(const std::vector<int>& sizes, int repeatOverride, std::string folder)
{
    bool ownFolder = false;
    if (folder.empty()) {
        folder = bench::temporaryFolder("files-bench-docs");
        if (folder.empty())
            return 2;
        ownFolder = true;
    }
    std::printf("Open: from Enter in the open dialog to the first paint after the command.\n"
                "  floor = read + line ends + decoding; bare = QPlainTextEdit::setPlainText + paint.\n"
                "  target open <= 1.2 x (floor + bare)\n"
                "Save: Save on the named document; plain = text extraction + write + fsync.\n"
                "  target save <= 2 x plain\n"
                "Memory: peak of the whole process; target <= bare peak + 2 x file size, checked from\n"
                "  20 MB on (below, the window's own menus and dialogs, about 4 MB, outweigh the document).\n"
                "Gap: the longest time without a repaint (edit control or progress box) during the open.\n\n");
    std::printf("%5s %-5s %-4s | %8s %8s %8s %6s %-6s | %7s %7s %5s %-6s | %7s %7s %7s %-6s | %6s\n", "MB",
                "ends", "wrap", "open ms", "floor", "bare", "ratio", "", "save ms", "plain", "ratio", "", "peak MB",
                "bare", "limit", "", "gap ms");
    bool allMet = true;
    for (int size : sizes) {
        const int repeat = repeatOverride > 0 ? repeatOverride : size <= 1 ? 7 : size <= 20 ? 3 : 1;
        for (const LineEndKind& ends : lineEndKinds) {
            const std::string file = folder + "/doc-" + std::to_string(size) + "-" + ends.name + ".txt";
            bench::makeProse(file, static_cast<std::size_t>(size) << 20, ends.kind);
            const double fileMb = static_cast<double>(std::ifstream(file, std::ios::binary | std::ios::ate).tellg()) /
                                  (1024.0 * 1024.0);
            const Figures floor = measure("floor", file, false, repeat);
            for (bool wrap : {true, false}) {
                const Figures bare = measure("bare", file, wrap, repeat);
                const Figures ours = measure("commands", file, wrap, repeat);
                // A failed child leaves its figures out; say so rather than
                // print a comparison with nothing.
                if (!floor.count("floor_ms") || !bare.count("bare_ms") || !ours.count("open_ms")) {
                    std::printf("%5d %-5s %-4s | measurement failed\n", size, ends.name, wrap ? "on" : "off");
                    allMet = false;
                    continue;
                }
                const double openRatio = ours.at("open_ms") / (floor.at("floor_ms") + bare.at("bare_ms"));
                const double saveRatio = ours.at("save_ms") / ours.at("plain_save_ms");
                const double limit = bare.at("bare_peak_mb") + 2 * fileMb;
                const bool openOk = openRatio <= 1.2;
                const bool saveOk = saveRatio <= 2.0;
                const bool memoryChecked = size >= 20;
                const bool memoryOk = !memoryChecked || ours.at("peak_mb") <= limit;
                allMet = allMet && openOk && saveOk && memoryOk;
                std::printf("%5d %-5s %-4s | %8.0f %8.0f %8.0f %6.2f %-6s | %7.0f %7.0f %5.2f %-6s | %7.0f %7.0f "
                            "%7.0f %-6s | %6.0f\n",
                            size, ends.name, wrap ? "on" : "off", ours.at("open_ms"), floor.at("floor_ms"),
                            bare.at("bare_ms"), openRatio, verdict(openOk), ours.at("save_ms"),
                            ours.at("plain_save_ms"), saveRatio, verdict(saveOk), ours.at("peak_mb"),
                            bare.at("bare_peak_mb"), limit, memoryChecked ? verdict(memoryOk) : "-",
                            ours.at("gap_ms"));
                std::fflush(stdout);
            }
            ::unlink(file.c_str());
        }
    }
    if (ownFolder)
        ::rmdir(folder.c_str());
    return bench::verdict(allMet);
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (argc >= 5 && std::strcmp(argv[1], "--child") == 0) {
        const std::string what = argv[2];
        const std::string file = argv[3];
        const bool wrap = std::strcmp(argv[4], "1") == 0;
        if (what == "floor")
            return measureFloor(file);
        if (what == "bare")
            return measureBare(argc, argv, file, wrap);
        if (what == "commands")
            return measureCommands(argc, argv, file, wrap);
        return 2;
    }
    std::vector<int> sizes{1, 20, 100};
    int repeat = 0;
    std::string folder;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string option = argv[i];
        if (option == "--sizes")
            sizes = parseSizes(argv[i + 1]);
        else if (option == "--repeat")
            repeat = std::atoi(argv[i + 1]);
        else if (option == "--folder")
            folder = argv[i + 1];
    }
    return runAll(sizes, repeat, folder);
}
