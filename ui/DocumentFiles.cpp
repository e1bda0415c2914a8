#include "ui/DocumentFiles.h"

#include "core/DocumentNames.h"
#include "core/LineEnds.h"
#include "platform/io/FileSource.h"
#include "platform/io/SafeFileWriter.h"
#include "platform/widgets/qt/QtConvert.h"
#include "platform/widgets/TApplication.h"
#include "platform/widgets/TMemo.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>

namespace velmora::ui {

namespace {

// From this size on a load shows its progress: below it the memo is filled
// in well under half a second.
constexpr std::uint64_t largeDocument = std::uint64_t{4} << 20;
// Reading in steps lets the window repaint while a slow medium delivers;
// making the line ends uniform takes about 30 ms per step of 8 MB.
constexpr std::size_t readStep = std::size_t{16} << 20;
constexpr std::size_t lineEndStep = std::size_t{8} << 20;
// The shares of the progress bar that reading and the line ends take;
// filling the memo is the rest, and by far the longer part.
constexpr double readShare = 0.05;
constexpr double lineEndShare = 0.05;

// The busy cursor while a document is read or written.
class BusyCursor {
public:
    BusyCursor() : m_set(qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr)
    {
        if (m_set)
            QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    }
    ~BusyCursor()
    {
        if (m_set)
            QGuiApplication::restoreOverrideCursor();
    }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;

private:
    bool m_set;
};

// The box that shows how far a large load has come. It is application-modal
// so that no command, key or close request reaches the window while the memo
// is half filled, and it cannot be closed itself: the load ends it.
class LoadProgress : public QDialog {
public:
    explicit LoadProgress(const std::string& path) : QDialog(QApplication::activeWindow())
    {
        setObjectName(QStringLiteral("VelmoraLoadProgress"));
        if (platform::TApplication* app = platform::TApplication::instance())
            setWindowTitle(platform::toQString(app->title()));
        setWindowModality(Qt::ApplicationModal);
        setWindowFlag(Qt::WindowCloseButtonHint, false);
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(new QLabel(
            QStringLiteral("Ouverture de %1...").arg(QString::fromStdString(core::nom(path))), this));
        m_bar = new QProgressBar(this);
        m_bar->setRange(0, steps);
        m_bar->setMinimumWidth(320);
        layout->addWidget(m_bar);
        show();
        QCoreApplication::processEvents();
    }

    // Shows `share` (0 to 1) of the load done and lets the window repaint.
    void advance(double share)
    {
        m_bar->setValue(static_cast<int>(std::clamp(share, 0.0, 1.0) * steps));
        QCoreApplication::processEvents();
    }

protected:
    void reject() override {}
    void closeEvent(QCloseEvent* event) override { event->ignore(); }

private:
    static constexpr int steps = 1000;
    QProgressBar* m_bar = nullptr;
};

// Every byte of the file, read in steps. A file that grows while it is read,
// or a device that reports no size, is read on only up to what the memo can
// hold.
std::string readDocumentBytes(platform::FileSource& source, const std::function<void(double)>& progress)
{
    const auto size = static_cast<std::size_t>(source.sizeAtOpen());
    // Reserved, not filled: the memory is touched one step at a time, so
    // even the first step of a large file comes quickly.
    std::string bytes;
    bytes.reserve(size);
    while (bytes.size() < size) {
        const std::size_t done = bytes.size();
        bytes.resize(std::min(size, done + readStep));
        const std::size_t count = source.read(bytes.data() + done, bytes.size() - done);
        bytes.resize(done + count);
        if (count == 0)
            break;
        if (progress)
            progress(static_cast<double>(bytes.size()) / static_cast<double>(size));
    }
    char more[64 * 1024];
    while (const std::size_t count = source.read(more, sizeof more)) {
        if (bytes.size() + count > platform::TMemo::capacity)
            throw platform::MemoCapacityError();
        bytes.append(more, count);
    }
    return bytes;
}

// The text with uniform line ends, made in steps. A step never ends on a CR,
// whose pairing depends on the byte after it, so the steps join into exactly
// what one pass over the whole text gives.
std::string normalizedInSteps(const std::string& bytes, const std::function<void(double)>& progress)
{
    if (!progress)
        return core::normalizeToCrLf(bytes);
    std::string text;
    text.reserve(bytes.size() + bytes.size() / 32 + 16);
    const std::string_view all(bytes);
    for (std::size_t at = 0; at < all.size();) {
        std::size_t end = std::min(at + lineEndStep, all.size());
        while (end < all.size() && all[end - 1] == '\r')
            ++end;
        text += core::normalizeToCrLf(all.substr(at, end - at));
        at = end;
        progress(static_cast<double>(at) / static_cast<double>(all.size()));
    }
    return text;
}

} // namespace

std::string loadDocument(platform::TMemo& memo, const std::string& path)
{
    const BusyCursor busy;
    platform::FileSource source(path);
    if (source.sizeAtOpen() > platform::TMemo::capacity)
        throw platform::MemoCapacityError();
    std::unique_ptr<LoadProgress> shown;
    std::function<void(double)> readProgress;
    std::function<void(double)> lineEndProgress;
    std::function<void(double)> fillProgress;
    if (source.sizeAtOpen() >= largeDocument) {
        shown = std::make_unique<LoadProgress>(path);
        readProgress = [&shown](double share) { shown->advance(share * readShare); };
        lineEndProgress = [&shown](double share) { shown->advance(readShare + share * lineEndShare); };
        constexpr double before = readShare + lineEndShare;
        fillProgress = [&shown](double share) { shown->advance(before + share * (1 - before)); };
    }
    std::string text = normalizedInSteps(readDocumentBytes(source, readProgress), lineEndProgress);
    memo.setText(text, fillProgress);
    return text;
}

void writeDocument(const std::string& path, std::string_view text)
{
    const BusyCursor busy;
    platform::writeFileSafely(path, text);
}

} // namespace velmora::ui
