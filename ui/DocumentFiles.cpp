#include "ui/DocumentFiles.h"

#include "core/DocumentNames.h"
#include "core/LineEnds.h"
#include "platform/io/FileSource.h"
#include "platform/io/SafeFileWriter.h"
#include "platform/text/TextSteps.h"
#include "platform/widgets/Progress.h"
#include "platform/widgets/TApplication.h"
#include "platform/widgets/TMemo.h"
#include "ui/Form1Texts.h"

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
platform::BusyState busy()
{
    platform::TApplication* app = platform::TApplication::instance();
    return app ? app->busy() : platform::BusyState();
}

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

// The text with uniform line ends, made in steps that join into exactly what
// one pass over the whole text gives.
std::string normalizedInSteps(const std::string& bytes, const std::function<void(double)>& progress)
{
    if (!progress)
        return core::normalizeToCrLf(bytes);
    std::string text;
    text.reserve(bytes.size() + bytes.size() / 32 + 16);
    platform::forEachTextStep(bytes, lineEndStep, [&](std::string_view piece, std::size_t done) {
        text += core::normalizeToCrLf(piece);
        progress(static_cast<double>(done) / static_cast<double>(bytes.size()));
    });
    return text;
}

} // namespace

std::string loadDocument(platform::TMemo& memo, const std::string& path)
{
    const platform::BusyState busyState = busy();
    platform::FileSource source(path);
    if (source.sizeAtOpen() > platform::TMemo::capacity)
        throw platform::MemoCapacityError();
    std::unique_ptr<platform::Progress> shown;
    std::function<void(double)> readProgress;
    std::function<void(double)> lineEndProgress;
    if (source.sizeAtOpen() >= largeDocument) {
        platform::TApplication* app = platform::TApplication::instance();
        if (app)
            shown = app->showProgress(texts::openingProgress(core::nom(path)));
    }
    if (shown) {
        readProgress = [&shown](double share) { shown->advance(share * readShare); };
        lineEndProgress = [&shown](double share) { shown->advance(readShare + share * lineEndShare); };
    }
    std::string text = normalizedInSteps(readDocumentBytes(source, readProgress), lineEndProgress);
    memo.setText(text);
    return text;
}

void writeDocument(const std::string& path, std::string_view text)
{
    const platform::BusyState busyState = busy();
    platform::writeFileSafely(path, text);
}

} // namespace velmora::ui
