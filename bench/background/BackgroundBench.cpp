// The main window while a 100 MB document is written in the background and
// the person types on (a key every 20 ms), in two cases, each against a
// baseline measured in the same run (alternating rounds, the worst of each
// kept):
//
//   draft  the longest time the window goes without handling its events
//          while the draft is written, against the same typing with nothing
//          being written. Limit: 16 ms, one frame.
//   save   Save until the file is complete, against copying the same file
//          and flushing the copy to disk (the floor any save must pay), and
//          the window's longest block meanwhile, the check before the write
//          included (it reads a just-written file back for its digest).
//          Limits: 1.5 x the floor, and 50 ms.
//
//   background_bench [--megabytes N] [--rounds N] [--folder DIR]
//
// The exit code is 0 when every figure is within its limit.

#include "bench/support/ChildProcess.h"
#include "bench/support/Documents.h"
#include "platform/edit/LineEnds.h"
#include "platform/io/ReadFileBytes.h"
#include "platform/widgets/TApplication.h"
#include "platform/widgets/TMemo.h"
#include "ui/DraftKeeper.h"
#include "ui/Program.h"
#include "ui/TForm1.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <unistd.h>

using namespace velmora;

namespace {

// Keys go in every 20 ms, as a fast typist's; the watch ticks every
// millisecond and notes the longest gap between two ticks.
class BlockWatch {
public:
    explicit BlockWatch(QWidget& target) : m_target(target)
    {
        m_tick.setInterval(1);
        QObject::connect(&m_tick, &QTimer::timeout, [this] {
            const qint64 now = m_clock.nsecsElapsed();
            m_longest = std::max(m_longest, now - m_last);
            m_last = now;
            if (now - m_lastKey >= 20'000'000) {
                m_lastKey = now;
                QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
                QApplication::sendEvent(&m_target, &press);
            }
        });
    }

    void start()
    {
        m_clock.start();
        m_last = m_lastKey = 0;
        m_longest = 0;
        m_tick.start();
    }
    double stop()
    {
        m_tick.stop();
        return static_cast<double>(m_longest) / 1e6;
    }

private:
    QWidget& m_target;
    QTimer m_tick;
    QElapsedTimer m_clock;
    qint64 m_last = 0;
    qint64 m_lastKey = 0;
    qint64 m_longest = 0;
};

// Copies `from` to a new `to` and flushes the copy to disk; the copy is
// removed again. Returns the milliseconds it took.
double copyWithFsync(const std::string& from, const std::string& to)
{
    QElapsedTimer clock;
    clock.start();
    const int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
    const int out = ::open(to.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    std::string block(std::size_t{1} << 20, '\0');
    ssize_t count;
    while ((count = ::read(in, block.data(), block.size())) > 0) {
        if (::write(out, block.data(), static_cast<std::size_t>(count)) != count)
            break;
    }
    ::fsync(out);
    ::close(out);
    ::close(in);
    const double ms = bench::elapsedMs(clock);
    std::filesystem::remove(to);
    return ms;
}

void runFor(int milliseconds)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < milliseconds)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

} // namespace

int main(int argc, char** argv)
{
    std::size_t megabytes = 100;
    int rounds = 3;
    std::string folder = std::filesystem::temp_directory_path() / "velmora-draft-bench";
    for (int i = 1; i + 1 < argc; i += 2) {
        if (!std::strcmp(argv[i], "--megabytes"))
            megabytes = std::strtoul(argv[i + 1], nullptr, 10);
        else if (!std::strcmp(argv[i], "--rounds"))
            rounds = std::atoi(argv[i + 1]);
        else if (!std::strcmp(argv[i], "--folder"))
            folder = argv[i + 1];
    }
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder + "/drafts");
    const std::string document = folder + "/document.txt";
    bench::makeProse(document, megabytes << 20, bench::LineBreaks::CrLf);

    ui::Program program(argc, argv, ui::Program::Display::OffscreenUnlessAsked);
    platform::TApplication& application = program.application();
    ui::Form1 = new ui::TForm1(nullptr, folder + "/");
    application.addForm(ui::Form1);
    ui::Form1->show();
    platform::TMemo& memo = *ui::Form1->Memo1;
    std::string text = platform::edit::normalizeLineEnds(platform::readFileBytes(document));
    const std::string bytes = text;
    memo.setText(std::move(text));
    memo.takeSavedText();
    // Typing at the end, where the buffer's gap stands after a load.
    memo.select(static_cast<int>(bytes.size()), static_cast<int>(bytes.size()));
    QWidget& view = *memo.widget();
    view.setFocus();
    runFor(500);

    double quiet = 0;
    double during = 0;
    double draftMs = 0;
    {
        ui::DraftKeeper drafts(*ui::Form1, folder + "/drafts/");
        BlockWatch watch(view);
        for (int round = 0; round < rounds; ++round) {
            // Baseline: the same typing, no draft under way (the keeper's
            // quiet time is never reached).
            watch.start();
            runFor(1000);
            quiet = std::max(quiet, watch.stop());
            // Quiet for the keeper's delay, then typing while the draft is
            // written.
            runFor(ui::DraftKeeper::quietMilliseconds - 100);
            QElapsedTimer clock;
            clock.start();
            while (!ui::Form1->writer().busy() && clock.elapsed() < 2000)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
            clock.restart();
            watch.start();
            while (ui::Form1->writer().busy())
                QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
            draftMs = std::max(draftMs, bench::elapsedMs(clock));
            during = std::max(during, watch.stop());
            runFor(200);
        }
        drafts.discard();
    }
    const double floorMs = bench::plainWriteMs(bytes, folder + "/floor.txt");

    // Save: the document named, then Save while the person types on.
    const std::string target = folder + "/saved.txt";
    ui::Form1->document().setFile(target, target, target);
    double saveMs = 0;
    double copyMs = 0;
    double saveBlock = 0;
    {
        BlockWatch watch(view);
        for (int round = 0; round < rounds; ++round) {
            copyMs = std::max(copyMs, copyWithFsync(document, folder + "/copy.txt"));
            watch.start();
            QElapsedTimer clock;
            clock.start();
            ui::Form1->save();
            saveMs = std::max(saveMs, bench::elapsedMs(clock));
            saveBlock = std::max(saveBlock, watch.stop());
            runFor(200);
        }
    }

    std::printf("draft of %zu MB, longest block of the window while it is written: %.1f ms (limit 16 ms)\n",
                megabytes, during);
    std::printf("  the same typing with no draft under way: %.1f ms; ratio %.2f\n", quiet,
                quiet > 0 ? during / quiet : 0.0);
    std::printf("  draft complete on disk after %.0f ms; writing and flushing the bytes in one go: %.0f ms (ratio %.2f)\n",
                draftMs, floorMs, floorMs > 0 ? draftMs / floorMs : 0.0);
    std::printf("save of %zu MB until the file is complete: %.0f ms; the file copied and flushed: %.0f ms; "
                "ratio %.2f (limit 1.5)\n",
                megabytes, saveMs, copyMs, copyMs > 0 ? saveMs / copyMs : 0.0);
    std::printf("  longest block of the window during the save: %.1f ms (limit 50 ms)\n", saveBlock);
    application.destroyForms();
    std::filesystem::remove_all(folder);
    return during <= 16.0 && saveBlock <= 50.0 && saveMs <= 1.5 * copyMs ? 0 : 1;
}
