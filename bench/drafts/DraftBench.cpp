// The longest time the main window goes without handling its events while
// the draft of a 100 MB document is written in the background and the person
// types on, against the same typing into the same document with no draft
// being written, measured in the same run (alternating, the worst of each
// kept). Limit: 16 ms, one frame, for the block during the draft; the ratio
// to the baseline is printed beside it. The time the draft takes to be
// complete on disk is shown against writing and flushing the same bytes in
// one go.
//
//   draft_bench [--megabytes N] [--rounds N] [--folder DIR]

#include "bench/support/ChildProcess.h"
#include "bench/support/Documents.h"
#include "core/LineEnds.h"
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
#include <filesystem>
#include <string>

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
    std::string text = core::normalizeToCrLf(platform::readFileBytes(document));
    const std::string bytes = text;
    memo.setText(std::move(text));
    memo.markSaved();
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

    std::printf("draft of %zu MB, longest block of the window while it is written: %.1f ms (limit 16 ms)\n",
                megabytes, during);
    std::printf("  the same typing with no draft under way: %.1f ms; ratio %.2f\n", quiet,
                quiet > 0 ? during / quiet : 0.0);
    std::printf("  draft complete on disk after %.0f ms; writing and flushing the bytes in one go: %.0f ms (ratio %.2f)\n",
                draftMs, floorMs, floorMs > 0 ? draftMs / floorMs : 0.0);
    application.destroyForms();
    std::filesystem::remove_all(folder);
    return during <= 16.0 ? 0 : 1;
}
