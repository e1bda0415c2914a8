#include "platform/io/SafeFileWriter.h"

#include "platform/io/FileErrors.h"

#include <array>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <fstream>
#include <random>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace velmora::platform {

namespace {

// The kernel follows at most 40 links in one lookup; a longer chain is a loop.
constexpr int maxLinkHops = 40;
// Attempts at a fresh random name before giving up.
constexpr int nameAttempts = 100;
// A file's own name is cut to this many bytes in the names made from it, so
// that they stay within the 255 bytes a name may have.
constexpr std::size_t nameStemLength = 200;

std::string folderOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string folderToOpen(const std::string& folder) { return folder.empty() ? std::string(".") : folder; }

std::string nameStem(const std::string& path) { return path.substr(folderOf(path).size(), nameStemLength); }

// Follows path through symbolic links to the file they finally name, which
// need not exist yet. A relative link is relative to the folder of the link.
std::string resolveLinks(const std::string& path)
{
    std::string current = path;
    for (int hop = 0; hop < maxLinkHops; ++hop) {
        struct stat status {};
        if (::lstat(current.c_str(), &status) != 0 || !S_ISLNK(status.st_mode))
            return current;

        std::string target(static_cast<std::size_t>(status.st_size) + 1, '\0');
        for (;;) {
            const ssize_t length = ::readlink(current.c_str(), target.data(), target.size());
            if (length < 0)
                return current; // The link vanished meanwhile; write where it was.
            if (static_cast<std::size_t>(length) < target.size()) {
                target.resize(static_cast<std::size_t>(length));
                break;
            }
            target.resize(target.size() * 2);
        }
        current = !target.empty() && target.front() == '/' ? target : folderOf(current) + target;
    }
    throw FileCreateError(path, ELOOP);
}

unsigned currentUmask()
{
    // Reading the mask from the process status leaves it untouched; setting and
    // restoring it is the fallback for kernels that do not report it.
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("Umask:", 0) == 0)
            return static_cast<unsigned>(std::stoul(line.substr(6), nullptr, 8));
    }
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}

// Makes a rename or a new link itself durable. A failure here loses nothing
// that the rename has not already put in place, so it is not reported.
void syncFolder(const std::string& folder)
{
    const int fd = ::open(folderToOpen(folder).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// Older kernels answer O_TMPFILE with EISDIR or EINVAL, file systems without
// unnamed files with EOPNOTSUPP.
bool lacksUnnamedFiles(int error) { return error == EOPNOTSUPP || error == EISDIR || error == EINVAL; }

std::string randomLetters()
{
    static constexpr std::string_view letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    static std::mt19937_64 generator{std::random_device{}() ^ static_cast<std::uint64_t>(::getpid())};
    std::uniform_int_distribution<std::size_t> pick(0, letters.size() - 1);
    std::string out(6, 'X');
    for (char& c : out)
        c = letters[pick(generator)];
    return out;
}

// Creates folder + prefix + six random letters + suffix exclusively, 0600.
int createNamed(const SafeFileWriter::SystemCalls& calls, const std::string& folder, const std::string& prefix,
                const std::string& suffix, int access, std::string& name)
{
    for (int attempt = 0; attempt < nameAttempts; ++attempt) {
        name = folder + prefix + randomLetters() + suffix;
        const int fd = calls.open(name.c_str(), access | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    errno = EEXIST;
    return -1;
}

// Gives the unnamed file behind fd the name `name`, which must not exist.
bool linkUnnamed(int fd, const std::string& name)
{
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0)
        return true;
    const int error = errno;
    if (error == EEXIST)
        return false;
    // Without /proc a privileged process can still name the file directly.
    if (::linkat(fd, "", AT_FDCWD, name.c_str(), AT_EMPTY_PATH) == 0)
        return true;
    errno = error;
    return false;
}

// Names the unnamed file behind fd folder + prefix + six random letters +
// suffix.
bool linkUnderFreshName(int fd, const std::string& folder, const std::string& prefix, const std::string& suffix,
                        std::string& name)
{
    for (int attempt = 0; attempt < nameAttempts; ++attempt) {
        name = folder + prefix + randomLetters() + suffix;
        if (linkUnnamed(fd, name))
            return true;
        if (errno != EEXIST)
            break;
    }
    name.clear();
    return false;
}

bool writeAllAt(int fd, const char* data, std::size_t n, off_t offset)
{
    while (n > 0) {
        const ssize_t count = ::pwrite(fd, data, n, offset);
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
            return false;
        data += count;
        n -= static_cast<std::size_t>(count);
        offset += count;
    }
    return true;
}

// Copies the whole content of `from` to the start of `to`, neither file's
// offset moving. Returns the bytes copied, or -1.
off_t copyContent(int from, int to)
{
    std::array<char, 64 * 1024> buffer;
    off_t at = 0;
    for (;;) {
        const ssize_t count = ::pread(from, buffer.data(), buffer.size(), at);
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            return -1;
        if (count == 0)
            return at;
        if (!writeAllAt(to, buffer.data(), static_cast<std::size_t>(count), at))
            return -1;
        at += count;
    }
}

bool readContent(int fd, std::string& out)
{
    std::array<char, 64 * 1024> buffer;
    out.clear();
    for (;;) {
        const ssize_t count = ::pread(fd, buffer.data(), buffer.size(), static_cast<off_t>(out.size()));
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            return false;
        if (count == 0)
            return true;
        out.append(buffer.data(), static_cast<std::size_t>(count));
    }
}

// A pipe whose reader went away answers a write with EPIPE, reported as a
// failed write, instead of ending the program.
void ignoreBrokenPipes()
{
    static const bool ignored = [] {
        std::signal(SIGPIPE, SIG_IGN);
        return true;
    }();
    (void)ignored;
}

long realWrite(int fd, const void* data, std::size_t n) { return ::write(fd, data, n); }
int realFsync(int fd) { return ::fsync(fd); }
int realRename(const char* from, const char* to) { return ::rename(from, to); }
int openRefusingUnnamedFiles(const char* path, int flags, unsigned mode)
{
    if ((flags & O_TMPFILE) == O_TMPFILE) {
        errno = EOPNOTSUPP;
        return -1;
    }
    return systemOpen(path, flags, mode);
}

} // namespace

int systemOpen(const char* path, int flags, unsigned mode) { return ::open(path, flags, static_cast<mode_t>(mode)); }

const SafeFileWriter::SystemCalls& SafeFileWriter::SystemCalls::real()
{
    static const SystemCalls calls{&realWrite, &realFsync, &realRename, &systemOpen};
    return calls;
}

const SafeFileWriter::SystemCalls& SafeFileWriter::SystemCalls::withoutUnnamedFiles()
{
    static const SystemCalls calls{&realWrite, &realFsync, &realRename, &openRefusingUnnamedFiles};
    return calls;
}

SafeFileWriter::SafeFileWriter(std::string path) : SafeFileWriter(std::move(path), SystemCalls::real()) {}

SafeFileWriter::SafeFileWriter(std::string path, const SystemCalls& calls)
    : m_calls(calls), m_path(std::move(path))
{
    m_finalTarget = resolveLinks(m_path);

    struct stat status {};
    if (::stat(m_finalTarget.c_str(), &status) != 0) {
        if (errno != ENOENT)
            throw FileCreateError(m_path, errno);
        // A new file: nothing to keep but the umask.
        m_newFile = true;
        if (tryReplace(0666u & ~currentUmask(), nullptr) != Replacing::Yes)
            throw FileCreateError(m_path, errno);
        return;
    }
    if (S_ISDIR(status.st_mode))
        throw FileCreateError(m_path, EISDIR);
    if (!S_ISREG(status.st_mode)) {
        // Replacing a device or a pipe by rename would destroy it.
        openInPlace(status);
        return;
    }
    // Replacing by rename needs only the folder's permission; a file the
    // person may not write must stay as it is all the same.
    if (::access(m_finalTarget.c_str(), W_OK) != 0)
        throw FileCreateError(m_path, errno);
    // A second hard link would go on naming the old content after a rename,
    // so such a file is only ever written in place.
    if (status.st_nlink == 1) {
        const Owner owner{status.st_uid, status.st_gid};
        switch (tryReplace(status.st_mode & 07777u, &owner)) {
        case Replacing::Yes:
            return;
        case Replacing::WouldChangeTheFile:
            break;
        case Replacing::Failed:
            throw FileCreateError(m_path, errno);
        }
    }
    openInPlace(status);
}

SafeFileWriter::~SafeFileWriter()
{
    if (!m_done)
        discard();
}

SafeFileWriter::Replacing SafeFileWriter::tryReplace(unsigned permissions, const Owner* owner)
{
    const std::string folder = folderOf(m_finalTarget);
    m_fd = m_calls.open(folderToOpen(folder).c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, permissions & 0777u);
    if (m_fd >= 0) {
        m_unnamed = true;
    } else if (lacksUnnamedFiles(errno)) {
        m_fd = createNamed(m_calls, folder, "." + nameStem(m_finalTarget) + ".", "", O_WRONLY, m_temporaryPath);
        if (m_fd < 0)
            m_temporaryPath.clear();
    }
    if (m_fd < 0) {
        // A folder the person cannot write still lets an existing file be
        // written where it is.
        return owner && (errno == EACCES || errno == EPERM) ? Replacing::WouldChangeTheFile : Replacing::Failed;
    }
    if (owner) {
        struct stat mine {};
        const bool same = ::fstat(m_fd, &mine) == 0 && mine.st_uid == owner->uid && mine.st_gid == owner->gid;
        if (!same && ::fchown(m_fd, owner->uid, owner->gid) != 0) {
            // Another user's file, or a group the person is not in: replacing
            // it would hand the file to the person.
            discard();
            m_done = false;
            return Replacing::WouldChangeTheFile;
        }
    }
    // After fchown, which clears setuid and setgid. Some file systems keep no
    // permission bits; the content matters more, so a refusal here does not
    // stop the write.
    ::fchmod(m_fd, static_cast<mode_t>(permissions));
    return Replacing::Yes;
}

void SafeFileWriter::openInPlace(const struct stat& status)
{
    m_inPlace = true;
    m_regular = S_ISREG(status.st_mode);
    // A pipe is opened without waiting for a reader: with none there, the
    // open fails (ENXIO) instead of blocking the program.
    const int access = m_regular ? O_RDWR : O_WRONLY | O_NONBLOCK;
    m_fd = m_calls.open(m_finalTarget.c_str(), access | O_CLOEXEC, 0);
    if (m_fd < 0)
        throw FileCreateError(m_path, errno);
    if (!m_regular) {
        // Writes then wait for a slow reader as they would for a slow disk.
        ::fcntl(m_fd, F_SETFL, ::fcntl(m_fd, F_GETFL) & ~O_NONBLOCK);
        ignoreBrokenPipes();
        return;
    }
    keepOldContent(status);
}

void SafeFileWriter::keepOldContent(const struct stat& status)
{
    const std::string folder = folderOf(m_finalTarget);
    const std::string stem = nameStem(m_finalTarget) + ".";
    // The copy is unnamed until it is whole, then named before the file is
    // touched, so that a kill at any moment leaves a whole file or a whole
    // copy.
    std::string named;
    int copy = m_calls.open(folderToOpen(folder).c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    const bool unnamed = copy >= 0;
    if (!unnamed && lacksUnnamedFiles(errno))
        copy = createNamed(m_calls, folder, stem, "~", O_RDWR, named);
    if (copy >= 0) {
        // Readable by whoever could read the file, and the owner's where that
        // is allowed, so that the owner can take it back; else the person's.
        (void)::fchown(copy, status.st_uid, status.st_gid);
        ::fchmod(copy, status.st_mode & 0666u);
        const bool whole = copyContent(m_fd, copy) == status.st_size && ::fsync(copy) == 0;
        if (whole && (unnamed ? linkUnderFreshName(copy, folder, stem, "~", m_backupPath) : !named.empty())) {
            if (!unnamed)
                m_backupPath = named;
            m_backupFd = copy;
            syncFolder(folder);
            return;
        }
        ::close(copy);
        if (!named.empty())
            ::unlink(named.c_str());
    }
    // No copy beside the file: keep the old content in memory, so that a
    // failed write can still put it back.
    m_haveOldContent = readContent(m_fd, m_oldContent);
}

void SafeFileWriter::restoreOldContent() noexcept
{
    bool restored = false;
    if (m_backupFd >= 0) {
        const off_t size = copyContent(m_backupFd, m_fd);
        restored = size >= 0 && ::ftruncate(m_fd, size) == 0 && ::fsync(m_fd) == 0;
    } else if (m_haveOldContent) {
        restored = writeAllAt(m_fd, m_oldContent.data(), m_oldContent.size(), 0) &&
                   ::ftruncate(m_fd, static_cast<off_t>(m_oldContent.size())) == 0 && ::fsync(m_fd) == 0;
    }
    // The copy stays when the file could not be put back: it is then the one
    // whole version left.
    if (restored)
        removeBackup();
    else
        closeBackup();
}

void SafeFileWriter::removeBackup() noexcept
{
    if (!m_backupPath.empty()) {
        ::unlink(m_backupPath.c_str());
        m_backupPath.clear();
        syncFolder(folderOf(m_finalTarget));
    }
    closeBackup();
}

void SafeFileWriter::closeBackup() noexcept
{
    if (m_backupFd >= 0) {
        ::close(m_backupFd);
        m_backupFd = -1;
    }
    m_oldContent.clear();
    m_haveOldContent = false;
}

std::size_t SafeFileWriter::write(const char* data, std::size_t n)
{
    if (m_failed || m_done)
        return 0;
    std::size_t done = 0;
    while (done < n) {
        const long count = m_calls.write(m_fd, data + done, n - done);
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0) {
            m_failed = true;
            break;
        }
        done += static_cast<std::size_t>(count);
    }
    m_written += done;
    startWriteback();
    return done;
}

void SafeFileWriter::startWriteback()
{
#ifdef SYNC_FILE_RANGE_WRITE
    // The disk starts on what is written so far while the rest is still
    // being made, so that the flush at the end waits for little more than
    // the last piece. Only a hint: the flush still makes every byte safe.
    constexpr std::size_t step = std::size_t{8} << 20;
    if (m_written - m_writebackFrom >= step) {
        ::sync_file_range(m_fd, static_cast<off_t>(m_writebackFrom), static_cast<off_t>(m_written - m_writebackFrom),
                          SYNC_FILE_RANGE_WRITE);
        m_writebackFrom = m_written;
    }
#endif
}

void SafeFileWriter::commit()
{
    if (m_done)
        throw std::logic_error("SafeFileWriter::commit on a finished writer");
    if (m_inPlace)
        commitInPlace();
    else
        commitReplace();
}

void SafeFileWriter::commitReplace()
{
    if (m_failed || m_calls.fsync(m_fd) != 0) {
        discard();
        throw StreamWriteError();
    }
    const std::string folder = folderOf(m_finalTarget);
    if (m_unnamed) {
        // A new file takes its name in one step; one that exists by now, or
        // an earlier file, is replaced by a rename from a name given only now.
        if (m_newFile && linkUnnamed(m_fd, m_finalTarget)) {
            ::close(m_fd);
            m_fd = -1;
            m_done = true;
            syncFolder(folder);
            return;
        }
        if (!linkUnderFreshName(m_fd, folder, "." + nameStem(m_finalTarget) + ".", "", m_temporaryPath)) {
            discard();
            throw StreamWriteError();
        }
    }
    const int closed = ::close(m_fd);
    m_fd = -1;
    if (closed != 0 || m_calls.rename(m_temporaryPath.c_str(), m_finalTarget.c_str()) != 0) {
        discard();
        throw StreamWriteError();
    }
    m_temporaryPath.clear();
    m_done = true;
    syncFolder(folder);
}

void SafeFileWriter::commitInPlace()
{
    bool written = !m_failed;
    if (written && m_regular)
        written = ::ftruncate(m_fd, static_cast<off_t>(m_written)) == 0 && m_calls.fsync(m_fd) == 0;
    if (!written) {
        discard();
        throw StreamWriteError();
    }
    const int closed = ::close(m_fd);
    m_fd = -1;
    m_done = true;
    if (closed != 0) {
        closeBackup();
        throw StreamWriteError();
    }
    removeBackup();
}

void SafeFileWriter::discard() noexcept
{
    if (m_inPlace && m_regular && m_fd >= 0)
        restoreOldContent();
    closeBackup();
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    if (!m_temporaryPath.empty()) {
        ::unlink(m_temporaryPath.c_str());
        m_temporaryPath.clear();
    }
    m_unnamed = false;
    m_done = true;
}

void writeFileSafely(const std::string& path, std::string_view bytes)
{
    SafeFileWriter writer(path);
    writer.write(bytes.data(), bytes.size());
    writer.commit();
}

} // namespace velmora::platform
