#pragma once

#include "platform/io/ByteSink.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace velmora::platform {

// Writes a file so that a failure never costs the earlier file: the bytes go
// to a new temporary file beside the target, and commit() flushes it to disk
// and renames it over the target in one step. Without commit (a failure, an
// exception passing by) the destructor removes the temporary file and the
// target stays as it was.
//
// The target's permission bits are kept; a new file gets 0666 less the umask.
// A target that is a symbolic link is written through it: the link is
// followed to its final target, the temporary file is made beside that, and
// the link stays a link. A target that is neither a regular file nor a folder
// (a device, a pipe) is written in place, since replacing it would destroy it.
//
// Creating the temporary file failing throws FileCreateError naming the
// target path as given. A write that is not accepted whole, a failed flush or
// a failed rename makes commit() throw StreamWriteError.
class SafeFileWriter final : public ByteSink {
public:
    // The system calls that can fail once the temporary file exists. Tests put
    // their own here to fail a write, the flush or the rename on demand.
    struct SystemCalls {
        long (*write)(int fd, const void* data, std::size_t n);
        int (*fsync)(int fd);
        int (*rename)(const char* from, const char* to);

        static const SystemCalls& real();
    };

    // path is a native file-system path.
    explicit SafeFileWriter(std::string path);
    SafeFileWriter(std::string path, const SystemCalls& calls);
    ~SafeFileWriter() override;

    SafeFileWriter(const SafeFileWriter&) = delete;
    SafeFileWriter& operator=(const SafeFileWriter&) = delete;

    // Returns fewer than n when the medium refuses bytes (a full disk); after
    // that nothing more is accepted and commit() fails.
    std::size_t write(const char* data, std::size_t n) override;

    // Makes the written bytes the target's content. NOTE: a failed commit has
    // already removed the temporary file; the writer is then spent.
    void commit();

    const std::string& path() const { return m_path; }
    // Empty once committed or discarded, and when writing in place.
    const std::string& temporaryPath() const { return m_temporaryPath; }

private:
    void openInPlace();
    void createTemporary(unsigned permissions);
    void discard() noexcept;

    SystemCalls m_calls;
    std::string m_path;
    std::string m_finalTarget;
    std::string m_temporaryPath;
    int m_fd = -1;
    bool m_inPlace = false;
    bool m_failed = false;
    bool m_done = false;
};

// Writes bytes to the file at the native path as SafeFileWriter does, in one
// go.
void writeFileSafely(const std::string& path, std::string_view bytes);

} // namespace velmora::platform
