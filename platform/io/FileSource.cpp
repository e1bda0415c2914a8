#include "platform/io/FileSource.h"

#include "platform/io/FileErrors.h"

#include <cerrno>
#include <fcntl.h>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace velmora::platform {

FileSource::FileSource(const std::string& path, Accept accept)
{
    // Without O_NONBLOCK, opening a named pipe waits for a writer, forever
    // if none comes.
    m_fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (m_fd < 0)
        throw FileOpenError(path, errno);

    struct stat status {};
    if (::fstat(m_fd, &status) != 0) {
        const int error = errno;
        ::close(m_fd);
        throw FileOpenError(path, error);
    }
    // A folder opens on this system but is no document; say so at once rather
    // than fail on the first read.
    if (S_ISDIR(status.st_mode)) {
        ::close(m_fd);
        throw FileOpenError(path, EISDIR);
    }
    if (!S_ISREG(status.st_mode) && accept == Accept::RegularFiles) {
        ::close(m_fd);
        throw FileOpenError(path, notRegularFileReason);
    }
    m_identity = identityOf(status);
    m_needsDigest = S_ISREG(status.st_mode) && platform::needsDigest(status);
    // A regular file with a size reads like any file. One that reports no
    // size may be a kernel's file of /proc: most give what they hold at once,
    // but some (/proc/kmsg) wait for more, so it keeps reading without
    // waiting, and a read that would wait is its end. A pipe or a device that
    // a tool asked for is read as pipes are.
    if (S_ISREG(status.st_mode) && status.st_size == 0) {
        m_endsWhenEmpty = true;
    } else {
        const int flags = ::fcntl(m_fd, F_GETFL);
        if (flags < 0 || ::fcntl(m_fd, F_SETFL, flags & ~O_NONBLOCK) < 0) {
            const int error = errno;
            ::close(m_fd);
            throw FileOpenError(path, error);
        }
    }
    if (S_ISREG(status.st_mode))
        m_sizeAtOpen = static_cast<std::uint64_t>(status.st_size);
}

FileSource::~FileSource()
{
    ::close(m_fd);
}

std::size_t FileSource::read(char* data, std::size_t n)
{
    std::size_t done = 0;
    while (done < n && !m_ended) {
        const ssize_t count = ::read(m_fd, data + done, n - done);
        if (count < 0) {
            if (errno == EINTR)
                continue;
            if (m_endsWhenEmpty && (errno == EAGAIN || errno == EWOULDBLOCK)) {
                m_ended = true;
                break;
            }
            throw StreamReadError();
        }
        if (count == 0)
            break;
        done += static_cast<std::size_t>(count);
    }
    m_position += done;
    return done;
}

void FileSource::seekBack(std::size_t n)
{
    if (n > m_position)
        throw std::out_of_range("FileSource::seekBack before the start");
    if (::lseek(m_fd, -static_cast<off_t>(n), SEEK_CUR) < 0)
        throw StreamReadError();
    m_position -= n;
}

} // namespace velmora::platform
