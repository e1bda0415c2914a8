#include "ui/DocumentFiles.h"

#include "core/DocumentNames.h"
#include "platform/edit/FrozenText.h"
#include "platform/edit/TextBuilder.h"
#include "platform/io/FileSource.h"
#include "platform/io/SafeFileWriter.h"
#include "platform/widgets/BackgroundWriter.h"
#include "platform/widgets/Progress.h"
#include "platform/widgets/TApplication.h"
#include "platform/widgets/TMemo.h"
#include "ui/Form1Texts.h"

#include <algorithm>
#include <functional>
#include <memory>

namespace velmora::ui {

namespace {

std::chrono::milliseconds s_progressDelay = defaultProgressDelay;
// A load goes in steps of a few megabytes (each read, its line ends made
// uniform and its lines indexed), about 10 ms each, with the windows
// repainting between them.
constexpr std::size_t loadStep = std::size_t{4} << 20;

// The busy cursor while a document is read or written.
platform::BusyState busy()
{
    platform::TApplication* app = platform::TApplication::instance();
    return app ? app->busy() : platform::BusyState();
}

// A load's progress: nothing to see until the load has run past the delay,
// then the progress box, whose "Annuler" stops the load. `advance` says
// whether to go on.
class LoadWatch {
public:
    explicit LoadWatch(const std::string& path) : m_path(path), m_start(std::chrono::steady_clock::now()) {}

    bool advance(double share)
    {
        platform::TApplication* app = platform::TApplication::instance();
        if (!app)
            return true;
        if (!m_box && std::chrono::steady_clock::now() - m_start >= s_progressDelay)
            m_box = app->showProgress(texts::openingProgress(core::nom(m_path)));
        if (m_box)
            m_box->advance(share);
        else
            // Before the box, the windows repaint but take no input: the
            // document is not in yet.
            app->repaintWindows();
        return !cancelled();
    }
    bool cancelled() const { return m_box && m_box->cancelled(); }

private:
    std::string m_path;
    std::chrono::steady_clock::time_point m_start;
    std::unique_ptr<platform::Progress> m_box;
};

// Every byte of the file with its line ends made uniform, read in steps
// while `goOn` agrees, and the digest of the bytes read when `digest` is
// given. A file that grows while it is read, or one that reports no size, is
// read on only up to what the memo can hold.
platform::edit::TextBuilder readDocument(platform::FileSource& source, const std::function<bool(double)>& goOn,
                                         platform::ContentDigest* digest)
{
    const auto size = static_cast<std::size_t>(source.sizeAtOpen());
    platform::edit::TextBuilder text;
    text.reserve(size + size / 32 + 16);
    std::string step(loadStep, '\0');
    std::size_t read = 0;
    while (const std::size_t count = source.read(step.data(), step.size())) {
        read += count;
        if (read > platform::TMemo::capacity)
            throw platform::MemoCapacityError();
        text.append(std::string_view(step.data(), count));
        if (digest)
            digest->add(std::string_view(step.data(), count));
        if (!goOn(size > 0 ? static_cast<double>(std::min(read, size)) / static_cast<double>(size) : 1.0))
            break;
    }
    text.finish();
    return text;
}

} // namespace

void setProgressDelay(std::chrono::milliseconds delay) { s_progressDelay = delay; }

std::optional<platform::FileIdentity> loadDocument(platform::TMemo& memo, const std::string& path)
{
    const platform::BusyState busyState = busy();
    platform::FileSource source(path);
    if (source.sizeAtOpen() > platform::TMemo::capacity)
        throw platform::MemoCapacityError();
    LoadWatch watch(path);
    std::optional<platform::ContentDigest> digest;
    if (source.needsDigest())
        digest.emplace();
    platform::edit::TextBuilder text = readDocument(
        source, [&watch](double share) { return watch.advance(share); }, digest ? &*digest : nullptr);
    if (watch.cancelled())
        return std::nullopt;
    memo.setText(std::move(text));
    platform::FileIdentity identity = source.identityAtOpen();
    if (digest)
        identity.digest = digest->value();
    return identity;
}

void writeDocument(const std::string& path, platform::TMemo& memo, platform::BackgroundWriter& writer,
                   const std::function<void(bool written, std::optional<platform::FileIdentity> identity)>& outcome)
{
    std::shared_ptr<platform::edit::FrozenText> frozen = memo.freezeText();
    memo.holdText();
    bool finished = false;
    std::exception_ptr failure;
    auto identity = std::make_shared<std::optional<platform::FileIdentity>>();
    writer.submit(
        [path, frozen, identity] {
            platform::SafeFileWriter file(path);
            platform::ContentDigest digest;
            // A piece the file refuses (a full disk) stops the pass; the
            // commit then fails with the write error.
            frozen->read([&](std::string_view piece) {
                digest.add(piece);
                return file.write(piece.data(), piece.size()) == piece.size();
            });
            file.commit();
            *identity = platform::identityAfterWrite(path, digest);
        },
        [&](std::exception_ptr thrown) {
            frozen->detach();
            finished = true;
            failure = thrown;
            if (failure)
                memo.dropHeld();
            outcome(!failure, std::move(*identity));
        });
    if (platform::TApplication* application = platform::TApplication::instance())
        application->runUntil([&finished] { return finished; }, platform::TApplication::Input::Taken);
    else
        writer.finish();
    if (failure)
        std::rethrow_exception(failure);
}

} // namespace velmora::ui
