#include "platform/io/SafeFileWriter.h"

#include "platform/io/FileErrors.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <linux/fs.h>
#include <pwd.h>
#include <stdexcept>
#include <sys/ioctl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace velmora::platform {

namespace {

// The kernel follows at most 40 links in one lookup; a longer chain is a loop.
constexpr int maxLinkHops = 40;
// Attempts at a fresh random name before giving up.
constexpr int nameAttempts = 100;
// A file's own name is cut to this many bytes in the names made from it, so
// that they stay within the 255 bytes a name may have.
constexpr std::size_t nameStemLength = 200;
// The random part of the names of temporary files and copies.
constexpr std::size_t randomLength = 6;
constexpr std::string_view nameLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
constexpr const char* accessAclName = "system.posix_acl_access";

std::string folderOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string nameOf(const std::string& path) { return path.substr(folderOf(path).size()); }

std::string nameStem(const std::string& name) { return name.substr(0, nameStemLength); }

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

// Older kernels answer O_TMPFILE with EISDIR or EINVAL, file systems without
// unnamed files with EOPNOTSUPP.
bool lacksUnnamedFiles(int error) { return error == EOPNOTSUPP || error == EISDIR || error == EINVAL; }

// Random letters from the kernel: no generator state is kept between writers.
std::string randomLetters()
{
    std::array<unsigned char, randomLength> noise{};
    std::size_t got = 0;
    while (got < noise.size()) {
        const ssize_t count = ::getrandom(noise.data() + got, noise.size() - got, 0);
        if (count > 0)
            got += static_cast<std::size_t>(count);
        else if (errno != EINTR)
            break;
    }
    std::string out(randomLength, 'X');
    for (std::size_t i = 0; i < randomLength; ++i)
        out[i] = nameLetters[noise[i] % nameLetters.size()];
    return out;
}

// True when `name` is prefix + six letters of nameLetters + suffix.
bool isMadeName(std::string_view name, std::string_view prefix, std::string_view suffix)
{
    if (name.size() != prefix.size() + randomLength + suffix.size() || !name.starts_with(prefix) ||
        !name.ends_with(suffix))
        return false;
    const std::string_view letters = name.substr(prefix.size(), randomLength);
    return letters.find_first_not_of(nameLetters) == std::string_view::npos;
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

// The attributes a replacement or a copy carries over: the access-control
// list and the user's own attributes. Others (security labels, the system's
// trusted attributes) are the system's to set.
bool isCarried(std::string_view name, bool withAcl)
{
    return name.starts_with("user.") || (withAcl && name == accessAclName);
}

// Gives `to` the access-control list and user attributes of `from`, and no
// access-control list where `from` has none (a folder's default list is
// inherited by a new file). False when one of them cannot be set.
bool carryAttributes(int from, int to, bool withAcl)
{
    std::vector<char> names;
    ssize_t length = ::flistxattr(from, nullptr, 0);
    if (length > 0) {
        names.resize(static_cast<std::size_t>(length));
        length = ::flistxattr(from, names.data(), names.size());
    }
    if (length < 0 && errno != ENOTSUP)
        return false;
    bool hadAcl = false;
    for (std::size_t at = 0; length > 0 && at < static_cast<std::size_t>(length);) {
        const std::string name(names.data() + at);
        at += name.size() + 1;
        if (!isCarried(name, withAcl))
            continue;
        hadAcl = hadAcl || name == accessAclName;
        std::vector<char> value(static_cast<std::size_t>(std::max<ssize_t>(::fgetxattr(from, name.c_str(), nullptr, 0), 0)));
        const ssize_t size = ::fgetxattr(from, name.c_str(), value.data(), value.size());
        if (size < 0 || ::fsetxattr(to, name.c_str(), value.data(), static_cast<std::size_t>(size), 0) != 0)
            return false;
    }
    if (!hadAcl && ::fremovexattr(to, accessAclName) != 0 && errno != ENODATA && errno != ENOTSUP)
        return false;
    return true;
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
int realRename(int folder, const char* from, const char* to) { return ::renameat(folder, from, folder, to); }
int openRefusingUnnamedFiles(int folder, const char* name, int flags, unsigned mode)
{
    if ((flags & O_TMPFILE) == O_TMPFILE) {
        errno = EOPNOTSUPP;
        return -1;
    }
    return systemOpenAt(folder, name, flags, mode);
}

// A file descriptor closed when it goes.
class Descriptor {
public:
    Descriptor() = default;
    explicit Descriptor(int fd) : m_fd(fd) {}
    ~Descriptor() { reset(); }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    Descriptor(Descriptor&& other) noexcept : m_fd(other.release()) {}
    Descriptor& operator=(Descriptor&& other) noexcept
    {
        reset(other.release());
        return *this;
    }

    int get() const { return m_fd; }
    bool valid() const { return m_fd >= 0; }
    int release() { return std::exchange(m_fd, -1); }
    void reset(int fd = -1)
    {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = fd;
    }
    // Closes now and says whether the close succeeded (a late write error of
    // some file systems shows only here).
    bool close()
    {
        const int result = ::close(m_fd);
        m_fd = -1;
        return result == 0;
    }

private:
    int m_fd = -1;
};

} // namespace

int systemOpenAt(int folder, const char* name, int flags, unsigned mode)
{
    return ::openat(folder, name, flags, static_cast<mode_t>(mode));
}

const SafeFileWriter::SystemCalls& SafeFileWriter::SystemCalls::real()
{
    static const SystemCalls calls{&realWrite, &realFsync, &realRename, &systemOpenAt};
    return calls;
}

const SafeFileWriter::SystemCalls& SafeFileWriter::SystemCalls::withoutUnnamedFiles()
{
    static const SystemCalls calls{&realWrite, &realFsync, &realRename, &openRefusingUnnamedFiles};
    return calls;
}

// A folder opened once, by a path without links, and what it was when it was
// opened. Every name a write makes or removes is relative to it.
class SafeFileWriter::Folder {
public:
    // Opens the folder at `path` ("" for the current folder); a failure
    // throws FileCreateError naming `target`.
    Folder(const std::string& path, const std::string& target)
    {
        char* real = ::realpath(path.empty() ? "." : path.c_str(), nullptr);
        if (!real)
            throw FileCreateError(target, errno);
        m_path = real;
        std::free(real);
        // O_NOFOLLOW: a link put in place of the folder since realpath looked
        // at it is refused, not followed.
        m_fd.reset(::open(m_path.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        struct stat status {};
        if (!m_fd.valid() || ::fstat(m_fd.get(), &status) != 0)
            throw FileCreateError(target, errno);
        m_device = status.st_dev;
        m_inode = status.st_ino;
        if (m_path.back() != '/')
            m_path += '/';
        // A folder the file system keeps append-only (or immutable) takes
        // new names at most: nothing in it can be renamed over or removed.
        Descriptor listing(::openat(m_fd.get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        int flags = 0;
        m_keepsItsNames = listing.valid() && ::ioctl(listing.get(), FS_IOC_GETFLAGS, &flags) == 0 &&
                          (flags & (FS_APPEND_FL | FS_IMMUTABLE_FL)) != 0;
    }

    int fd() const { return m_fd.get(); }
    // True when no name in the folder can be replaced or removed.
    bool keepsItsNames() const { return m_keepsItsNames; }
    // The folder's path, ending in "/".
    const std::string& path() const { return m_path; }

    // True while the folder's path still leads to the folder that was opened:
    // no component of it was renamed away or swapped for a link.
    bool stillAtItsPath() const
    {
        struct stat status {};
        return ::stat(m_path.c_str(), &status) == 0 && S_ISDIR(status.st_mode) && status.st_dev == m_device &&
               status.st_ino == m_inode;
    }

    // Makes a rename or a new name itself durable. A failure here loses
    // nothing that the rename has not already put in place, so it is not
    // reported.
    void sync() const noexcept
    {
        const int fd = ::openat(m_fd.get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd >= 0) {
            ::fsync(fd);
            ::close(fd);
        }
    }

    // Creates prefix + six random letters + suffix exclusively. Returns the
    // descriptor and sets `name`, or -1 with errno.
    int createNamed(const SystemCalls& calls, const std::string& prefix, const std::string& suffix, int access,
                    unsigned mode, std::string& name) const
    {
        for (int attempt = 0; attempt < nameAttempts; ++attempt) {
            name = prefix + randomLetters() + suffix;
            const int fd = calls.open(m_fd.get(), name.c_str(), access | O_CREAT | O_EXCL | O_CLOEXEC, mode);
            if (fd >= 0)
                return fd;
            if (errno != EEXIST)
                break;
        }
        name.clear();
        return -1;
    }

    // Creates an unnamed file here, or a named one where the file system
    // has no unnamed files; `name` is then set.
    int createTemporary(const SystemCalls& calls, const std::string& prefix, const std::string& suffix, int access,
                        unsigned mode, std::string& name) const
    {
        name.clear();
        const int fd = calls.open(m_fd.get(), ".", O_TMPFILE | access | O_CLOEXEC, mode);
        if (fd >= 0 || !lacksUnnamedFiles(errno))
            return fd;
        return createNamed(calls, prefix, suffix, access, mode, name);
    }

    // Gives the unnamed file behind fd the name `name`, which must not exist.
    bool link(int fd, const std::string& name) const
    {
        const std::string self = "/proc/self/fd/" + std::to_string(fd);
        if (::linkat(AT_FDCWD, self.c_str(), m_fd.get(), name.c_str(), AT_SYMLINK_FOLLOW) == 0)
            return true;
        const int error = errno;
        if (error == EEXIST)
            return false;
        // Without /proc a privileged process can still name the file directly.
        if (::linkat(fd, "", m_fd.get(), name.c_str(), AT_EMPTY_PATH) == 0)
            return true;
        errno = error;
        return false;
    }

    // Names the unnamed file behind fd prefix + six random letters + suffix.
    bool linkUnderFreshName(int fd, const std::string& prefix, const std::string& suffix, std::string& name) const
    {
        for (int attempt = 0; attempt < nameAttempts; ++attempt) {
            name = prefix + randomLetters() + suffix;
            if (link(fd, name))
                return true;
            if (errno != EEXIST)
                break;
        }
        name.clear();
        return false;
    }

    void remove(const std::string& name) const noexcept { ::unlinkat(m_fd.get(), name.c_str(), 0); }

    // A kind of name a write makes: prefix + six random letters + suffix.
    struct MadeName {
        std::string prefix;
        std::string suffix;
    };

    // Removes every regular file here whose name is of one of the kinds:
    // what an earlier write killed part-way left. One listing of the folder.
    void removeLeftovers(const std::vector<MadeName>& kinds) const noexcept
    {
        const int fd = ::openat(m_fd.get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        DIR* listing = fd >= 0 ? ::fdopendir(fd) : nullptr;
        if (!listing) {
            if (fd >= 0)
                ::close(fd);
            return;
        }
        std::vector<std::string> found;
        while (const dirent* entry = ::readdir(listing)) {
            for (const MadeName& kind : kinds) {
                if (isMadeName(entry->d_name, kind.prefix, kind.suffix)) {
                    found.emplace_back(entry->d_name);
                    break;
                }
            }
        }
        ::closedir(listing);
        for (const std::string& name : found) {
            struct stat status {};
            if (::fstatat(m_fd.get(), name.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(status.st_mode))
                remove(name);
        }
    }

private:
    Descriptor m_fd;
    std::string m_path;
    dev_t m_device = 0;
    ino_t m_inode = 0;
    bool m_keepsItsNames = false;
};

// One way of writing: where write() puts the bytes, and what commit() and an
// abandoned write do with them.
class SafeFileWriter::Way {
public:
    virtual ~Way() = default;
    virtual Method method() const = 0;
    virtual int fd() const = 0;
    // Makes the written bytes (`written` of them) the target's content, or
    // throws StreamWriteError with the earlier file whole.
    virtual void commit(bool failed, std::size_t written) = 0;
    // Puts everything back as it was before the write.
    virtual void discard() noexcept = 0;
    virtual const std::string& backupPath() const
    {
        static const std::string none;
        return none;
    }
};

namespace {

// What the target was when it was looked at, relative to its folder.
struct Target {
    std::string name;
    bool exists = false;
    struct stat status {};
};

// Opens the target that was looked at with `access`. A link put in its place
// since is refused (O_NOFOLLOW), and so is another file put there.
Descriptor openTarget(const SafeFileWriter::SystemCalls& calls, const SafeFileWriter::Folder& folder,
                      const Target& target, int access, const std::string& path)
{
    Descriptor fd(calls.open(folder.fd(), target.name.c_str(), access | O_NOFOLLOW | O_CLOEXEC, 0));
    struct stat opened {};
    if (!fd.valid() || ::fstat(fd.get(), &opened) != 0)
        throw FileCreateError(path, errno);
    if (opened.st_dev != target.status.st_dev || opened.st_ino != target.status.st_ino)
        throw FileCreateError(path, FileCreateError::replacedMeanwhile);
    return fd;
}

// The person's cache folder for copies of old content that cannot lie
// beside their file: $XDG_CACHE_HOME/velmora/ (~/.cache/velmora/ when the
// variable is unset or not absolute), made 0700 when `make` asks. Empty when
// there is none.
std::string cacheFolder(bool make)
{
    std::string base;
    if (const char* cache = std::getenv("XDG_CACHE_HOME"); cache && cache[0] == '/') {
        base = cache;
    } else {
        const char* home = std::getenv("HOME");
        std::string homeFolder = home && home[0] == '/' ? home : "";
        if (homeFolder.empty()) {
            std::array<char, 4096> buffer{};
            passwd entry {};
            passwd* found = nullptr;
            if (::getpwuid_r(::geteuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found)
                homeFolder = found->pw_dir;
        }
        if (homeFolder.empty())
            return {};
        base = homeFolder + "/.cache";
    }
    const std::string folder = base + "/velmora";
    if (make) {
        ::mkdir(base.c_str(), 0700);
        ::mkdir(folder.c_str(), 0700);
    }
    return folder;
}

// The name prefix of a file's copies in the cache folder: the file's device
// and inode tell copies of two files of one name apart.
std::string cachePrefix(const Target& target)
{
    return std::to_string(static_cast<unsigned long long>(target.status.st_dev)) + "-" +
           std::to_string(static_cast<unsigned long long>(target.status.st_ino)) + "." + nameStem(target.name) + ".";
}

// Removes what earlier writes of the target, killed part-way, left: named
// temporary files and copies of the old content beside it, and its copies in
// the cache folder. Only called once the target is whole again, so that no
// copy goes while it is the one whole version.
// FIXME: a second program saving the same file at the same moment loses its
// named temporary file or its copy aside to this, and its save fails (or,
// killed then, leaves no copy).
void removeLeftoversOf(const SafeFileWriter::Folder& folder, const Target& target) noexcept
{
    const std::string stem = nameStem(target.name) + ".";
    folder.removeLeftovers({{"." + stem, ""}, {stem, "~"}});
    if (!target.exists)
        return;
    const std::string cache = cacheFolder(false);
    try {
        if (!cache.empty())
            SafeFileWriter::Folder(cache, cache).removeLeftovers({{cachePrefix(target), "~"}});
    } catch (const FileCreateError&) {
    }
}

// Replace: a new file beside the target, renamed over it.
class Replacement final : public SafeFileWriter::Way {
public:
    enum class Outcome { Ready, WouldChangeTheFile };

    Replacement(const SafeFileWriter::SystemCalls& calls, const SafeFileWriter::Folder& folder, const Target& target)
        : m_calls(calls), m_folder(folder), m_target(target), m_prefix("." + nameStem(target.name) + ".")
    {
    }
    ~Replacement() override { discard(); }

    // Makes the temporary file with what the target must keep: `original`
    // is the open target (or -1 for a new file), `mode` its permission bits.
    // WouldChangeTheFile when the temporary file cannot take them; a
    // failure to create a new file throws FileCreateError.
    Outcome prepare(const std::string& path, int original, unsigned mode, bool withAttributes)
    {
        // A new file's mode goes through the umask (or the folder's default
        // list); an existing file's is set below, after the owner.
        const unsigned createMode = original < 0 ? mode : 0600u;
        m_fd.reset(m_folder.createTemporary(m_calls, m_prefix, "", O_WRONLY, createMode, m_temporaryName));
        if (!m_fd.valid()) {
            // A folder the person cannot write still lets an existing file be
            // written where it is.
            if (original >= 0 && (errno == EACCES || errno == EPERM))
                return Outcome::WouldChangeTheFile;
            throw FileCreateError(path, errno);
        }
        if (original < 0)
            return Outcome::Ready;
        struct stat mine {};
        const struct stat& theirs = m_target.status;
        const bool same = ::fstat(m_fd.get(), &mine) == 0 && mine.st_uid == theirs.st_uid && mine.st_gid == theirs.st_gid;
        // Another user's file, or a group the person is not in: replacing it
        // would hand the file to the person. A list or attribute that the
        // new file cannot take would be lost.
        if ((!same && ::fchown(m_fd.get(), theirs.st_uid, theirs.st_gid) != 0) ||
            !carryAttributes(original, m_fd.get(), withAttributes)) {
            discard();
            return Outcome::WouldChangeTheFile;
        }
        // After fchown, which clears setuid and setgid, and after the list,
        // whose mask stands for the group's bits. Some file systems keep no
        // permission bits; the content matters more, so a refusal here does
        // not stop the write.
        ::fchmod(m_fd.get(), static_cast<mode_t>(mode));
        return Outcome::Ready;
    }

    SafeFileWriter::Method method() const override { return SafeFileWriter::Method::Replace; }
    int fd() const override { return m_fd.get(); }

    void commit(bool failed, std::size_t) override
    {
        if (failed || m_calls.fsync(m_fd.get()) != 0) {
            discard();
            throw StreamWriteError();
        }
        // The last moment before the new content takes the name: a folder
        // moved or swapped since it was opened would put the file somewhere
        // the person did not choose.
        if (!m_folder.stillAtItsPath()) {
            discard();
            throw StreamWriteError(StreamWriteError::folderMoved.text());
        }
        if (m_temporaryName.empty()) {
            // A new file takes its name in one step; one that exists by now,
            // or an earlier file, is replaced by a rename from a name given
            // only now.
            if (!m_target.exists && m_folder.link(m_fd.get(), m_target.name)) {
                finish();
                return;
            }
            if (!m_folder.linkUnderFreshName(m_fd.get(), m_prefix, "", m_temporaryName)) {
                discard();
                throw StreamWriteError();
            }
        }
        if (!m_fd.close() || m_calls.rename(m_folder.fd(), m_temporaryName.c_str(), m_target.name.c_str()) != 0) {
            discard();
            throw StreamWriteError();
        }
        m_temporaryName.clear();
        finish();
    }

    void discard() noexcept override
    {
        m_fd.reset();
        if (!m_temporaryName.empty()) {
            m_folder.remove(m_temporaryName);
            m_temporaryName.clear();
        }
    }

private:
    void finish()
    {
        m_fd.reset();
        m_folder.sync();
        removeLeftoversOf(m_folder, m_target);
    }

    const SafeFileWriter::SystemCalls& m_calls;
    const SafeFileWriter::Folder& m_folder;
    Target m_target;
    std::string m_prefix;
    Descriptor m_fd;
    // The temporary file's name once it has one.
    std::string m_temporaryName;
};

// In place: the target itself is overwritten, after its old content was
// copied aside.
class InPlaceWrite final : public SafeFileWriter::Way {
public:
    InPlaceWrite(const SafeFileWriter::SystemCalls& calls, const SafeFileWriter::Folder& folder, const Target& target)
        : m_calls(calls), m_folder(folder), m_target(target), m_regular(S_ISREG(target.status.st_mode))
    {
    }
    ~InPlaceWrite() override { discard(); }

    // Opens the target and, for a regular file, copies its content aside.
    // `ownerOnly` takes away every access but the owner's.
    void open(const std::string& path, bool ownerOnly)
    {
        // A pipe is opened without waiting for a reader: with none there, the
        // open fails (ENXIO) instead of blocking the program.
        m_fd = openTarget(m_calls, m_folder, m_target, m_regular ? O_RDWR : O_WRONLY | O_NONBLOCK, path);
        if (!m_regular) {
            // Writes then wait for a slow reader as they would for a slow disk.
            ::fcntl(m_fd.get(), F_SETFL, ::fcntl(m_fd.get(), F_GETFL) & ~O_NONBLOCK);
            ignoreBrokenPipes();
            return;
        }
        if (ownerOnly)
            ::fchmod(m_fd.get(), m_target.status.st_mode & 0600u);
        keepOldContent();
    }

    SafeFileWriter::Method method() const override { return SafeFileWriter::Method::InPlace; }
    int fd() const override { return m_fd.get(); }
    const std::string& backupPath() const override { return m_backupPath; }

    void commit(bool failed, std::size_t written) override
    {
        bool ok = !failed;
        if (ok && m_regular)
            ok = ::ftruncate(m_fd.get(), static_cast<off_t>(written)) == 0 && m_calls.fsync(m_fd.get()) == 0;
        if (!ok) {
            const bool restored = restoreOldContent();
            m_fd.reset();
            if (!restored && !m_backupPath.empty())
                throw StreamWriteError::withCopyAt(m_backupPath);
            throw StreamWriteError();
        }
        if (!m_fd.close()) {
            // The file may or may not hold the new bytes: the copy stays.
            closeBackup();
            if (!m_backupPath.empty())
                throw StreamWriteError::withCopyAt(m_backupPath);
            throw StreamWriteError();
        }
        removeBackup();
        if (m_regular)
            removeLeftoversOf(m_folder, m_target);
    }

    void discard() noexcept override
    {
        if (m_fd.valid() && m_regular)
            restoreOldContent();
        m_fd.reset();
        closeBackup();
    }

private:
    // The copy is unnamed until it is whole, then named before the file is
    // touched, so that a kill at any moment leaves a whole file or a whole
    // copy. It goes beside the file where the folder takes it, else into the
    // person's cache folder.
    void keepOldContent()
    {
        if (!m_folder.keepsItsNames() && copyAside(m_folder, nameStem(m_target.name) + "."))
            return;
        const std::string cache = cacheFolder(true);
        if (!cache.empty()) {
            try {
                m_cache = std::make_unique<SafeFileWriter::Folder>(cache, cache);
                if (copyAside(*m_cache, cachePrefix(m_target)))
                    return;
            } catch (const FileCreateError&) {
            }
            m_cache.reset();
        }
        // FIXME: with neither the folder nor a cache folder taking a copy,
        // the old content is kept in memory, which covers a failure but not
        // a kill.
        m_haveOldContent = readContent(m_fd.get(), m_oldContent);
    }

    // Copies the old content into `folder` under prefix + letters + "~",
    // with no more access than the file: the owner's bits and the file's
    // list. The copy beside the file is given to the file's owner where
    // that is allowed, so that the owner can take it back.
    bool copyAside(const SafeFileWriter::Folder& folder, const std::string& prefix)
    {
        std::string named;
        Descriptor copy(folder.createTemporary(m_calls, prefix, "~", O_RDWR, 0600, named));
        if (!copy.valid())
            return false;
        const struct stat& status = m_target.status;
        if (&folder == &m_folder)
            (void)::fchown(copy.get(), status.st_uid, status.st_gid);
        ::fchmod(copy.get(), status.st_mode & 0600u);
        (void)carryAttributes(m_fd.get(), copy.get(), true);
        const bool whole = copyContent(m_fd.get(), copy.get()) == status.st_size && ::fsync(copy.get()) == 0;
        std::string name = named;
        if (whole && (!named.empty() || folder.linkUnderFreshName(copy.get(), prefix, "~", name))) {
            m_backupFolder = &folder;
            m_backupName = name;
            m_backupPath = folder.path() + name;
            m_backupFd = std::move(copy);
            folder.sync();
            return true;
        }
        if (!named.empty())
            folder.remove(named);
        return false;
    }

    bool restoreOldContent() noexcept
    {
        bool restored = false;
        if (m_backupFd.valid()) {
            const off_t size = copyContent(m_backupFd.get(), m_fd.get());
            restored = size >= 0 && ::ftruncate(m_fd.get(), size) == 0 && m_calls.fsync(m_fd.get()) == 0;
        } else if (m_haveOldContent) {
            restored = writeAllAt(m_fd.get(), m_oldContent.data(), m_oldContent.size(), 0) &&
                       ::ftruncate(m_fd.get(), static_cast<off_t>(m_oldContent.size())) == 0 &&
                       m_calls.fsync(m_fd.get()) == 0;
        }
        // The copy stays when the file could not be put back: it is then the
        // one whole version left.
        if (restored)
            removeBackup();
        else
            closeBackup();
        return restored;
    }

    void removeBackup() noexcept
    {
        if (m_backupFolder) {
            m_backupFolder->remove(m_backupName);
            m_backupFolder->sync();
            m_backupFolder = nullptr;
            m_backupName.clear();
            m_backupPath.clear();
        }
        closeBackup();
    }

    void closeBackup() noexcept
    {
        m_backupFd.reset();
        m_oldContent.clear();
        m_haveOldContent = false;
    }

    const SafeFileWriter::SystemCalls& m_calls;
    const SafeFileWriter::Folder& m_folder;
    Target m_target;
    bool m_regular;
    Descriptor m_fd;
    // The cache folder, when the copy lies there.
    std::unique_ptr<SafeFileWriter::Folder> m_cache;
    const SafeFileWriter::Folder* m_backupFolder = nullptr;
    std::string m_backupName;
    std::string m_backupPath;
    Descriptor m_backupFd;
    // The old content when no copy could be made.
    std::string m_oldContent;
    bool m_haveOldContent = false;
};

// Looks at the target's name in its folder, without following a link: a
// link there now was put in place of the file that resolveLinks() followed.
Target lookAt(const SafeFileWriter::Folder& folder, const std::string& name, const std::string& path)
{
    Target target;
    target.name = name;
    if (::fstatat(folder.fd(), name.c_str(), &target.status, AT_SYMLINK_NOFOLLOW) == 0) {
        if (S_ISLNK(target.status.st_mode))
            throw FileCreateError(path, ELOOP);
        target.exists = true;
    } else if (errno != ENOENT) {
        throw FileCreateError(path, errno);
    }
    return target;
}

// Chooses the way to write the target and prepares it. Case by case:
//
// - nothing at the name: a new file, replaced (created) through a temporary
//   file, its mode 0666 (0600 for an owner-only file) through the umask;
// - a folder: refused, "Is a directory";
// - not a regular file (a device, a named pipe): written in place with no
//   copy, since a rename would destroy it; refused for an owner-only file,
//   "Not a regular file";
// - a regular file the person may not write, for any reason the system
//   gives when it is opened for writing (permission bits, an append-only or
//   immutable attribute, a read-only file system): refused with that reason,
//   before a byte is written;
// - a regular file with one link, in a folder that takes a temporary file,
//   whose owner, group, access-control list and user attributes the
//   temporary file can take: replaced through the temporary file;
// - any other regular file (a second hard link, another user's file, an
//   attribute that cannot be carried, a folder the person cannot write or
//   that the file system keeps append-only): written in place after its old
//   content is copied aside.
std::unique_ptr<SafeFileWriter::Way> chooseWay(const SafeFileWriter::SystemCalls& calls,
                                               const SafeFileWriter::Folder& folder, const std::string& name,
                                               const std::string& path, SafeFileWriter::Access access)
{
    const bool ownerOnly = access == SafeFileWriter::Access::OwnerOnly;
    const Target target = lookAt(folder, name, path);
    if (!target.exists) {
        auto replacement = std::make_unique<Replacement>(calls, folder, target);
        replacement->prepare(path, -1, ownerOnly ? 0600u : 0666u, !ownerOnly);
        return replacement;
    }
    if (S_ISDIR(target.status.st_mode))
        throw FileCreateError(path, EISDIR);
    if (!S_ISREG(target.status.st_mode)) {
        if (ownerOnly)
            throw FileCreateError(path, notRegularFileReason);
        auto inPlace = std::make_unique<InPlaceWrite>(calls, folder, target);
        inPlace->open(path, false);
        return inPlace;
    }
    // Opening the file for writing asks the system every reason it has to
    // refuse; replacing by rename needs only the folder's permission, and a
    // file the person may not write must stay as it is all the same.
    const Descriptor original = openTarget(calls, folder, target, O_WRONLY | O_NONBLOCK, path);
    // A second hard link would go on naming the old content after a rename,
    // so such a file is only ever written in place; so is one in a folder
    // that refuses the rename.
    if (target.status.st_nlink == 1 && !folder.keepsItsNames()) {
        const unsigned mode = target.status.st_mode & (ownerOnly ? 0600u : 07777u);
        auto replacement = std::make_unique<Replacement>(calls, folder, target);
        if (replacement->prepare(path, original.get(), mode, !ownerOnly) == Replacement::Outcome::Ready)
            return replacement;
    }
    auto inPlace = std::make_unique<InPlaceWrite>(calls, folder, target);
    inPlace->open(path, ownerOnly);
    return inPlace;
}

} // namespace

SafeFileWriter::SafeFileWriter(std::string path, Access access)
    : SafeFileWriter(std::move(path), SystemCalls::real(), access)
{
}

SafeFileWriter::SafeFileWriter(std::string path, const SystemCalls& calls, Access access)
    : m_calls(calls), m_path(std::move(path))
{
    const std::string finalTarget = resolveLinks(m_path);
    const std::string name = nameOf(finalTarget);
    if (name.empty())
        throw FileCreateError(m_path, EISDIR);
    m_folder = std::make_unique<Folder>(folderOf(finalTarget), m_path);
    m_way = chooseWay(m_calls, *m_folder, name, m_path, access);
}

SafeFileWriter::~SafeFileWriter()
{
    // The way goes before the folder it works in.
    m_way.reset();
}

SafeFileWriter::Method SafeFileWriter::method() const { return m_way->method(); }

const std::string& SafeFileWriter::backupPath() const { return m_way->backupPath(); }

std::size_t SafeFileWriter::write(const char* data, std::size_t n)
{
    if (m_failed || m_done)
        return 0;
    std::size_t done = 0;
    while (done < n) {
        const long count = m_calls.write(m_way->fd(), data + done, n - done);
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
        ::sync_file_range(m_way->fd(), static_cast<off_t>(m_writebackFrom), static_cast<off_t>(m_written - m_writebackFrom),
                          SYNC_FILE_RANGE_WRITE);
        m_writebackFrom = m_written;
    }
#endif
}

void SafeFileWriter::commit()
{
    if (m_done)
        throw std::logic_error("SafeFileWriter::commit on a finished writer");
    m_done = true;
    m_way->commit(m_failed, m_written);
}

void writeFileSafely(const std::string& path, std::string_view bytes, SafeFileWriter::Access access)
{
    SafeFileWriter writer(path, access);
    writer.write(bytes.data(), bytes.size());
    writer.commit();
}

} // namespace velmora::platform
