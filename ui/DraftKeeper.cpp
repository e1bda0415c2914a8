#include "ui/DraftKeeper.h"

#include "core/DocumentNames.h"
#include "core/DraftFile.h"
#include "platform/io/FileIdentity.h"
#include "platform/edit/LineEnds.h"
#include "platform/base/Error.h"
#include "platform/edit/FrozenText.h"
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
#include <random>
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

// Makes the file, empty and the owner's alone, where none is yet: the safe
// writer keeps the permissions of the file it replaces. Returns whether it
// made it.
bool makePrivateFile(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
}

// Writes the draft: the head, the frozen text, the checksum. Returns false
// when the frozen text was cancelled part-way; the safe writer then drops
// what it wrote and the earlier draft stays.
bool writeDraftFile(const std::string& path, const std::string& head, platform::edit::FrozenText& text)
{
    platform::SafeFileWriter file(path);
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

// A lock file opened and held, or -1 when another run holds it.
int takeLock(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        return -1;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

struct Orphan {
    std::string draft;
    std::string lock;
    int lockFd = -1;
    std::time_t changed = 0;
};

bool endsWith(std::string_view name, std::string_view suffix)
{
    return name.size() > suffix.size() && name.substr(name.size() - suffix.size()) == suffix;
}

std::time_t changedAt(const std::string& path)
{
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 ? info.st_mtime : 0;
}

// The drafts of runs that ended unasked, each now held by this run, newest
// first; lock files left over without a draft go.
std::vector<Orphan> findOrphans(const std::string& folder, const std::string& ownDraft)
{
    std::vector<Orphan> found;
    DIR* dir = ::opendir(folder.c_str());
    if (!dir)
        return found;
    std::vector<std::string> names;
    while (const dirent* entry = ::readdir(dir))
        names.emplace_back(entry->d_name);
    ::closedir(dir);
    for (const std::string& name : names) {
        const std::string path = folder + name;
        if (endsWith(name, draftSuffix) && path != ownDraft) {
            Orphan orphan{path, path.substr(0, path.size() - draftSuffix.size()) + std::string(lockSuffix)};
            orphan.lockFd = takeLock(orphan.lock);
            // Another run may have dealt with it in the meantime.
            if (orphan.lockFd >= 0 && ::access(path.c_str(), F_OK) == 0) {
                orphan.changed = changedAt(path);
                found.push_back(orphan);
            } else if (orphan.lockFd >= 0) {
                ::close(orphan.lockFd);
            }
        } else if (endsWith(name, lockSuffix)) {
            const std::string draft = path.substr(0, path.size() - lockSuffix.size()) + std::string(draftSuffix);
            if (::access(draft.c_str(), F_OK) == 0 || std::time(nullptr) - changedAt(path) < staleLockSeconds)
                continue;
            const int fd = takeLock(path);
            if (fd >= 0) {
                ::unlink(path.c_str());
                ::close(fd);
            }
        }
    }
    std::sort(found.begin(), found.end(), [](const Orphan& a, const Orphan& b) { return a.changed > b.changed; });
    return found;
}

void letGo(const Orphan& orphan)
{
    ::unlink(orphan.lock.c_str());
    ::close(orphan.lockFd);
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
    if (m_lock >= 0)
        ::close(m_lock);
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
    m_madeEmpty = makePrivateFile(m_draftPath);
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
        // The draft that stood before stays; one this run made empty goes.
        if (m_madeEmpty)
            ::unlink(m_draftPath.c_str());
        m_madeEmpty = false;
        // Reported once, until a draft is written again: the person goes on
        // editing meanwhile.
        if (!m_failureShown && !m_ending) {
            m_failureShown = true;
            platform::runGuarded([failure] { std::rethrow_exception(failure); });
        }
    } else if (generation != 0) {
        m_onDisk = generation;
        m_failureShown = false;
        m_madeEmpty = false;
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
    if (m_onDisk != 0 || m_madeEmpty)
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
    if (!unsaved()) {
        ::unlink(m_draftPath.c_str());
        return;
    }
    if (m_onDisk == m_generation)
        return;
    // Written here and now: the run ends once this returns.
    try {
        makePrivateFile(m_draftPath);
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
    if (m_lock >= 0) {
        ::unlink(m_lockPath.c_str());
        ::close(m_lock);
        m_lock = -1;
    }
}

void DraftKeeper::offerKept()
{
    for (const Orphan& orphan : findOrphans(m_folder, m_draftPath)) {
        std::string bytes;
        try {
            bytes = platform::readFileBytes(orphan.draft);
        } catch (const platform::Error&) {
            ::close(orphan.lockFd);
            continue;
        }
        // A draft file made for a first write that never came holds nothing.
        if (bytes.empty()) {
            ::unlink(orphan.draft.c_str());
            letGo(orphan);
            continue;
        }
        std::optional<core::Draft> draft = core::readDraft(std::move(bytes));
        if (!draft) {
            const std::string aside = keptPath(m_folder, std::string(), " (brouillon endommag\xC3\xA9)");
            ::rename(orphan.draft.c_str(), aside.c_str());
            letGo(orphan);
            platform::showErrorBox(texts::damagedDraftMessage(platform::fromUtf8(aside)));
            continue;
        }
        const std::string& name = draft->names.nomFichier;
        const platform::ModalResult answer =
            platform::messageBox(texts::recoverPrompt(name.empty() ? core::untitledMarker : name),
                                 platform::MessageKind::Custom, platform::mbYes | platform::mbNo,
                                 {texts::recoverYes, texts::recoverNo});
        // The run was told to end while the box was open: the draft waits
        // for the next start as it is.
        const platform::TApplication* application = platform::TApplication::instance();
        if (application && application->endingUnasked()) {
            ::close(orphan.lockFd);
            return;
        }
        if (answer == platform::ModalResult::Yes) {
            takeBack(m_form, *draft);
            // The draft is this run's now, already on disk as it stands.
            ::rename(orphan.draft.c_str(), m_draftPath.c_str());
            m_onDisk = m_generation;
            letGo(orphan);
            return;
        }
        // Non, or the box closed: the text goes aside, whole, where the
        // person can find it, and the start goes on as usual.
        try {
            const std::string aside = keptPath(m_folder, name, "");
            makePrivateFile(aside);
            platform::writeFileSafely(aside, draft->text);
            ::unlink(orphan.draft.c_str());
        } catch (const platform::Error& e) {
            platform::showErrorBox(e.message());
        }
        letGo(orphan);
    }
}

} // namespace velmora::ui
