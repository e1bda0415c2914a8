#include "ui/DraftKeeper.h"

#include "core/DocumentNames.h"
#include "core/DraftFile.h"
#include "platform/io/FileIdentity.h"
#include "platform/edit/LineEnds.h"
#include "platform/base/Error.h"
#include "platform/edit/FrozenText.h"
#include "platform/io/FileErrors.h"
#include "platform/io/ReadFileBytes.h"
#include "platform/io/SafeFileWriter.h"
#include "platform/text/CodePage.h"
#include "platform/widgets/Delay.h"
#include "platform/widgets/EventGuard.h"
#include "platform/widgets/MessageBoxes.h"
#include "platform/widgets/TApplication.h"
#include "platform/widgets/TMemo.h"
#include "ui/Form1Texts.h"
#include "ui/TForm1.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <functional>
#include <optional>
#include <random>
#include <set>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace velmora::ui {

namespace {

constexpr std::string_view draftSuffix = ".draft";
constexpr std::string_view lockSuffix = ".lock";
// Beside the drafts: the texts a person chose not to take back, and damaged
// drafts, where the README says to look (a file-system name, UTF-8).
constexpr std::string_view keptFolderName = "Textes gard\xC3\xA9s/";
// A lock file nobody holds and no draft goes with is left over from a run
// that ended unasked with nothing to lose; one this young may be a starting
// run's, not yet locked.
constexpr std::time_t staleLockSeconds = 60;

// A name of this run's own: the process and a few random letters, since
// process numbers come round again.
std::string runName()
{
    static constexpr char letters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::random_device device;
    std::string name = std::to_string(::getpid()) + "-";
    for (int i = 0; i < 6; ++i)
        name += letters[device() % (sizeof letters - 1)];
    return name;
}

// Writes the draft: the head, the frozen text, the checksum. Returns false
// when the frozen text was cancelled part-way; the safe writer then drops
// what it wrote and the earlier draft stays.
bool writeDraftFile(const std::string& path, const std::string& head, platform::edit::FrozenText& text)
{
    // The draft holds unsaved text: the owner's alone, whatever stood there.
    platform::SafeFileWriter file(path, platform::SafeFileWriter::Access::OwnerOnly);
    platform::ContentDigest checksum;
    checksum.add(head);
    bool refused = file.write(head.data(), head.size()) != head.size();
    const bool whole = !refused && text.read([&](std::string_view piece) {
        checksum.add(piece);
        refused = file.write(piece.data(), piece.size()) != piece.size();
        return !refused;
    });
    if (!whole && !refused)
        return false;
    const std::string tail = core::draftTail(checksum.value());
    file.write(tail.data(), tail.size());
    file.commit();
    return true;
}

// A lock on the file at `path`, made when missing, opened and held; -1 when
// another run holds it or it cannot be made (errno says why). Whoever holds
// a lock removes its file before letting go of it: a lock won on a file that
// is no longer the one at `path` (removed meanwhile by its holder) holds
// nothing, and is taken again on the file there now.
int takeLock(const std::string& path)
{
    for (int attempt = 0; attempt < 8; ++attempt) {
        const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (fd < 0)
            return -1;
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            const int failure = errno;
            ::close(fd);
            errno = failure;
            return -1;
        }
        struct stat held {};
        struct stat named {};
        if (::fstat(fd, &held) == 0 && ::stat(path.c_str(), &named) == 0 && held.st_dev == named.st_dev &&
            held.st_ino == named.st_ino)
            return fd;
        ::close(fd);
    }
    errno = EAGAIN;
    return -1;
}

// Lets go of a lock taken by takeLock, its file removed first.
void releaseLock(const std::string& path, int& fd)
{
    if (fd < 0)
        return;
    ::unlink(path.c_str());
    ::close(fd);
    fd = -1;
}

bool endsWith(std::string_view name, std::string_view suffix)
{
    return name.size() > suffix.size() && name.substr(name.size() - suffix.size()) == suffix;
}

std::time_t changedAt(const std::string& path)
{
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 ? info.st_mtime : 0;
}

std::string lockOf(const std::string& draft)
{
    return draft.substr(0, draft.size() - draftSuffix.size()) + std::string(lockSuffix);
}

// The newest draft in `folder` whose run is gone, other than this run's own
// and those in `passed`, its lock now taken into `lockFd`; none when there
// is no such draft. Only that one is held: the others stay free for any
// editor started meanwhile. Lock files left over without a draft go.
std::optional<std::string> takeOrphan(const std::string& folder, const std::string& ownDraft,
                                      const std::set<std::string>& passed, int& lockFd)
{
    DIR* dir = ::opendir(folder.c_str());
    if (!dir)
        return std::nullopt;
    std::vector<std::string> names;
    while (const dirent* entry = ::readdir(dir))
        names.emplace_back(entry->d_name);
    ::closedir(dir);
    std::vector<std::pair<std::time_t, std::string>> drafts;
    for (const std::string& name : names) {
        const std::string path = folder + name;
        if (endsWith(name, draftSuffix)) {
            if (path != ownDraft && !passed.contains(path))
                drafts.emplace_back(changedAt(path), path);
        } else if (endsWith(name, lockSuffix)) {
            const std::string draft = path.substr(0, path.size() - lockSuffix.size()) + std::string(draftSuffix);
            if (::access(draft.c_str(), F_OK) == 0 || std::time(nullptr) - changedAt(path) < staleLockSeconds)
                continue;
            int fd = takeLock(path);
            releaseLock(path, fd);
        }
    }
    std::sort(drafts.begin(), drafts.end(), std::greater<>());
    for (const auto& [changed, draft] : drafts) {
        const std::string lock = lockOf(draft);
        int fd = takeLock(lock);
        if (fd < 0)
            continue;
        // Another run may have dealt with it in the meantime.
        if (::access(draft.c_str(), F_OK) == 0) {
            lockFd = fd;
            return draft;
        }
        releaseLock(lock, fd);
    }
    return std::nullopt;
}

// A free name in the folder of kept texts for the document named
// `nomFichier`: the moment, then the document's display name.
std::string keptPath(const std::string& folder, const std::string& nomFichier, std::string_view ending)
{
    const std::string kept = folder + std::string(keptFolderName);
    ::mkdir(kept.c_str(), 0700);
    std::string name = platform::toUtf8(core::nom(nomFichier.empty() ? std::string(core::untitledMarker) : nomFichier));
    std::replace(name.begin(), name.end(), '/', '_');
    char moment[32];
    const std::time_t now = std::time(nullptr);
    std::tm local {};
    ::localtime_r(&now, &local);
    std::strftime(moment, sizeof moment, "%Y-%m-%d %H.%M.%S ", &local);
    std::string path = kept + moment + name + std::string(ending);
    for (int n = 2; ::access(path.c_str(), F_OK) == 0; ++n)
        path = kept + moment + name + " (" + std::to_string(n) + ")" + std::string(ending);
    return path;
}

// Oui: the text back in the memo as an unsaved document of its own name,
// its title as after Open, its snapshot the file on disk as Open would read
// it (none when the file is gone), so that a close asks to save.
void takeBack(TForm1& form, core::Draft& draft)
{
    core::DocumentState& document = form.document();
    std::string onDisk;
    const bool named = !draft.names.file.empty();
    if (named) {
        try {
            onDisk = platform::edit::normalizeLineEnds(platform::readFileBytes(draft.names.file));
        } catch (const platform::Error&) {
        }
    }
    form.Memo1->setText(std::move(draft.text));
    if (named) {
        document.setFile(draft.names.nomFichier, draft.names.chosen, draft.names.file);
        form.setCaption(document.openedTitle());
        document.setTexteEnregistre(std::move(onDisk));
    } else {
        document.startNew();
        form.setCaption(core::untitledTitle());
    }
}

} // namespace

DraftKeeper::DraftKeeper(TForm1& form, std::string folder)
    : m_form(form), m_folder(std::move(folder)), m_delay(std::make_unique<platform::Delay>([this] { writeDraft(); }))
{
    const std::string name = runName();
    m_draftPath = m_folder + name + std::string(draftSuffix);
    m_lockPath = m_folder + name + std::string(lockSuffix);
    m_lock = takeLock(m_lockPath);
    m_form.watchDocument([this] { documentChanged(); }, [this] { saveStarting(); });
}

DraftKeeper::~DraftKeeper()
{
    // An end that neither discard() nor keepNow() saw, as after kill -9:
    // the lock files stay, held by nobody.
    if (m_lock >= 0)
        ::close(m_lock);
    if (m_askingLock >= 0)
        ::close(m_askingLock);
}

bool DraftKeeper::unsaved() const { return m_form.hasUnsavedChanges(); }

std::string DraftKeeper::draftHead(std::uint64_t textLength) const
{
    const core::DocumentState& document = m_form.document();
    return core::draftHead({document.nomFichier(), document.chosenPath(), document.saveTarget()}, textLength);
}

void DraftKeeper::documentChanged()
{
    if (m_ending)
        return;
    ++m_generation;
    if (!unsaved()) {
        m_delay->stop();
        removeDraft();
        return;
    }
    m_delay->start(quietMilliseconds);
}

// A draft under way gives way to the save, which would otherwise wait
// behind it: it stops, the draft on disk stays as it was, and a new one is
// written after the save unless the save leaves nothing to lose.
void DraftKeeper::saveStarting()
{
    if (m_writing) {
        m_writing->cancel();
        m_again = true;
    }
}

void DraftKeeper::writeDraft()
{
    if (m_ending)
        return;
    if (!unsaved()) {
        removeDraft();
        return;
    }
    // Never more often than the text changes.
    if (m_onDisk == m_generation)
        return;
    if (m_writing) {
        m_again = true;
        return;
    }
    // A draft no lock covers would pass for a gone run's with an editor
    // started meanwhile: none is written until the lock is there (the folder
    // may have been missing or full when the run started).
    if (m_lock < 0)
        m_lock = takeLock(m_lockPath);
    if (m_lock < 0) {
        written(std::make_exception_ptr(platform::FileCreateError(m_lockPath, errno)), 0);
        return;
    }
    m_writing = m_form.Memo1->freezeText();
    const std::string head = draftHead(m_writing->size());
    const std::uint64_t generation = m_generation;
    auto frozen = m_writing;
    auto finished = std::make_shared<bool>(false);
    m_form.writer().submit([path = m_draftPath, head, frozen, finished] { *finished = writeDraftFile(path, head, *frozen); },
                           [this, generation, finished](std::exception_ptr failure) {
                               written(failure, *finished ? generation : 0);
                           });
}

void DraftKeeper::written(std::exception_ptr failure, std::uint64_t generation)
{
    if (m_writing)
        m_writing->detach();
    m_writing.reset();
    if (failure) {
        // The draft that stood before stays, and a failed first write leaves
        // none. Reported once, until a draft is written again: the person
        // goes on editing meanwhile.
        if (!m_failureShown && !m_ending) {
            m_failureShown = true;
            platform::runGuarded([failure] { std::rethrow_exception(failure); });
        }
    } else if (generation != 0) {
        m_onDisk = generation;
        m_failureShown = false;
    }
    if (m_removeWhenWritten) {
        m_removeWhenWritten = false;
        ::unlink(m_draftPath.c_str());
        m_onDisk = 0;
    }
    if (m_again) {
        m_again = false;
        writeDraft();
    }
}

void DraftKeeper::removeDraft()
{
    if (m_writing) {
        m_writing->cancel();
        m_removeWhenWritten = true;
        m_again = false;
        return;
    }
    if (m_onDisk != 0)
        ::unlink(m_draftPath.c_str());
    m_onDisk = 0;
}

void DraftKeeper::stopWriting()
{
    m_ending = true;
    m_delay->stop();
    m_form.watchDocument({});
    if (m_writing)
        m_writing->cancel();
    m_form.writer().finish();
}

void DraftKeeper::keepNow()
{
    stopWriting();
    keepDraft();
    // The draft is whole on disk (or there is none): the run lets go of it,
    // and of the one it was asking about, for the next start.
    releaseLock(m_lockPath, m_lock);
    if (!m_asking.empty())
        releaseLock(lockOf(m_asking), m_askingLock);
}

void DraftKeeper::keepDraft()
{
    if (!unsaved()) {
        ::unlink(m_draftPath.c_str());
        return;
    }
    if (m_onDisk == m_generation)
        return;
    // Written here and now: the run ends once this returns.
    try {
        std::shared_ptr<platform::edit::FrozenText> frozen = m_form.Memo1->freezeText();
        writeDraftFile(m_draftPath, draftHead(frozen->size()), *frozen);
        frozen->detach();
        m_onDisk = m_generation;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "velmora: %s\n", e.what());
    }
}

void DraftKeeper::discard()
{
    stopWriting();
    ::unlink(m_draftPath.c_str());
    releaseLock(m_lockPath, m_lock);
}

void DraftKeeper::offerKept()
{
    std::set<std::string> passed;
    while (std::optional<std::string> draft = takeOrphan(m_folder, m_draftPath, passed, m_askingLock)) {
        passed.insert(*draft);
        m_asking = *draft;
        const bool goOn = offer(*draft);
        releaseLock(lockOf(m_asking), m_askingLock);
        m_asking.clear();
        if (!goOn)
            return;
    }
}

bool DraftKeeper::offer(const std::string& path)
{
    std::string bytes;
    try {
        bytes = platform::readFileBytes(path);
    } catch (const platform::Error&) {
        return true;
    }
    // A draft file made for a first write that never came holds nothing.
    if (bytes.empty()) {
        ::unlink(path.c_str());
        return true;
    }
    std::optional<core::Draft> draft = core::readDraft(std::move(bytes));
    if (!draft) {
        const std::string aside = keptPath(m_folder, std::string(), " (brouillon endommag\xC3\xA9)");
        if (::rename(path.c_str(), aside.c_str()) == 0)
            platform::showErrorBox(texts::damagedDraftMessage(platform::fromUtf8(aside)));
        return true;
    }
    const std::string& name = draft->names.nomFichier;
    const platform::ModalResult answer =
        platform::messageBox(texts::recoverPrompt(name.empty() ? core::untitledMarker : name),
                             platform::MessageKind::Custom, platform::mbYes | platform::mbNo,
                             {texts::recoverYes, texts::recoverNo});
    // The run was told to end while the box was open: the draft waits for
    // the next start as it is.
    const platform::TApplication* application = platform::TApplication::instance();
    if (m_ending || (application && application->endingUnasked()))
        return false;
    if (answer == platform::ModalResult::Yes) {
        takeBack(m_form, *draft);
        // The draft is this run's now, already on disk as it stands; the
        // drafts not yet offered wait for the next editor started, as the
        // window holds one document.
        ::rename(path.c_str(), m_draftPath.c_str());
        m_onDisk = m_generation;
        return false;
    }
    // Non, or the box closed: the text goes aside, whole, where the person
    // can find it (and is told where), and the start goes on as usual.
    std::string aside;
    try {
        aside = keptPath(m_folder, name, "");
        platform::writeFileSafely(aside, draft->text, platform::SafeFileWriter::Access::OwnerOnly);
        ::unlink(path.c_str());
    } catch (const platform::Error& e) {
        platform::showErrorBox(e.message());
        return true;
    }
    platform::messageBox(texts::keptAsideMessage(platform::fromUtf8(aside)), platform::MessageKind::Custom,
                         platform::mbOK);
    return !m_ending;
}

} // namespace velmora::ui
