#include "platform/io/SafeFileWriter.h"

#include "platform/io/FileErrors.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <fstream>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace velmora::platform {

namespace {

// The kernel follows at most 40 links in one lookup; a longer chain is a loop.
constexpr int maxLinkHops = 40;

std::string folderOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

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

// Makes the rename itself durable. A failure here loses nothing that the
// rename has not already put in place, so it is not reported.
void syncFolder(const std::string& folder)
{
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

long realWrite(int fd, const void* data, std::size_t n) { return ::write(fd, data, n); }
int realFsync(int fd) { return ::fsync(fd); }
int realRename(const char* from, const char* to) { return ::rename(from, to); }

} // namespace

const SafeFileWriter::SystemCalls& SafeFileWriter::SystemCalls::real()
{
    static const SystemCalls calls{&realWrite, &realFsync, &realRename};
    return calls;
}

SafeFileWriter::SafeFileWriter(std::string path) : SafeFileWriter(std::move(path), SystemCalls::real()) {}

SafeFileWriter::SafeFileWriter(std::string path, const SystemCalls& calls)
    : m_calls(calls), m_path(std::move(path))
{
    m_finalTarget = resolveLinks(m_path);

    struct stat status {};
    if (::stat(m_finalTarget.c_str(), &status) != 0) {
        createTemporary(0666u & ~currentUmask());
        return;
    }
    if (S_ISDIR(status.st_mode))
        throw FileCreateError(m_path, EISDIR);
    if (!S_ISREG(status.st_mode)) {
        openInPlace();
        return;
    }
    // Replacing by rename needs only the folder's permission; a file the
    // person may not write must stay as it is all the same.
    if (::access(m_finalTarget.c_str(), W_OK) != 0)
        throw FileCreateError(m_path, errno);
    createTemporary(status.st_mode & 07777u);
}

SafeFileWriter::~SafeFileWriter()
{
    if (!m_done)
        discard();
}

void SafeFileWriter::openInPlace()
{
    m_fd = ::open(m_finalTarget.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    if (m_fd < 0)
        throw FileCreateError(m_path, errno);
    m_inPlace = true;
}

void SafeFileWriter::createTemporary(unsigned permissions)
{
    const std::string folder = folderOf(m_finalTarget);
    // The name is cut so that the temporary name stays within the 255 bytes a
    // file name may have even when the target's name is that long.
    const std::string name = m_finalTarget.substr(folder.size(), 200);
    std::string pattern = folder + "." + name + ".XXXXXX";

    m_fd = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (m_fd < 0)
        throw FileCreateError(m_path, errno);
    m_temporaryPath = pattern;
    // Some file systems keep no permission bits; the content matters more, so
    // a refusal here does not stop the write.
    ::fchmod(m_fd, static_cast<mode_t>(permissions));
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
    return done;
}

void SafeFileWriter::commit()
{
    if (m_done)
        throw std::logic_error("SafeFileWriter::commit on a finished writer");

    if (m_inPlace) {
        const int closed = ::close(m_fd);
        m_fd = -1;
        m_done = true;
        if (m_failed || closed != 0)
            throw StreamWriteError();
        return;
    }

    if (m_failed || m_calls.fsync(m_fd) != 0) {
        discard();
        throw StreamWriteError();
    }
    const int closed = ::close(m_fd);
    m_fd = -1;
    if (closed != 0 || m_calls.rename(m_temporaryPath.c_str(), m_finalTarget.c_str()) != 0) {
        discard();
        throw StreamWriteError();
    }
    m_temporaryPath.clear();
    m_done = true;
    syncFolder(folderOf(m_finalTarget));
}

void SafeFileWriter::discard() noexcept
{
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    if (!m_temporaryPath.empty()) {
        ::unlink(m_temporaryPath.c_str());
        m_temporaryPath.clear();
    }
    m_done = true;
}

void writeFileSafely(const std::string& path, std::string_view bytes)
{
    SafeFileWriter writer(path);
    writer.write(bytes.data(), bytes.size());
    writer.commit();
}

} // namespace velmora::platform
