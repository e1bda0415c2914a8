#pragma once

#include "platform/io/ByteSink.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <sys/stat.h>

namespace velmora::platform {

// Opens a file as open(2) does; the default of SafeFileWriter::SystemCalls.
int systemOpen(const char* path, int flags, unsigned mode);

// Writes a file so that a failure never costs the earlier file. There are two
// ways, and the constructor picks one:
//
// - Replace: the bytes go to a new temporary file beside the target, and
//   commit() flushes it to disk and renames it over the target in one step.
//   The temporary file is unnamed (O_TMPFILE) until just before the rename,
//   so an interrupted write leaves nothing behind (only a kill landing
//   between the naming and the rename can); a file system without
//   unnamed files gets a named ".<name>.XXXXXX" instead, removed on failure.
//   This is the way whenever it keeps what the file is: a new file, or a
//   regular file with one link whose owner and group the temporary file can
//   take, in a folder the person may write. Its permission bits are kept,
//   setuid and setgid included.
// - In place: a file that replacing would change (a second hard link would
//   keep the old text, another user's file would become the writer's, a
//   folder the person cannot write would refuse the temporary file) is
//   overwritten where it is. Its old content is first copied aside into
//   "<name>.XXXXXX~" in the same folder where that folder takes it (in
//   memory otherwise); a failure copies it back, and the copy is removed
//   once the file holds either its new or its old content again. A kill
//   part-way leaves the copy beside the file. A target that is neither a
//   regular file nor a folder (a device, a pipe) is written in place with no
//   copy, and a pipe without a reader is refused rather than waited for.
//
// A target that is a symbolic link is written through it: the link is
// followed to its final target, which is written as above, and the link stays
// a link. A new file gets 0666 less the umask.
//
// A target that cannot be written (a folder, a read-only file, a missing
// folder, a pipe without a reader) throws FileCreateError naming the target
// path as given. A write that is not accepted whole, a failed flush or a
// failed rename makes commit() throw StreamWriteError.
class SafeFileWriter final : public ByteSink {
public:
    // The system calls that can fail once the file is being written. Tests put
    // their own here to fail a write, the flush, the rename or the unnamed
    // temporary file on demand.
    struct SystemCalls {
        long (*write)(int fd, const void* data, std::size_t n);
        int (*fsync)(int fd);
        int (*rename)(const char* from, const char* to);
        int (*open)(const char* path, int flags, unsigned mode) = &systemOpen;

        static const SystemCalls& real();
        // The real calls on a file system that lacks unnamed files, for the
        // checks of the named fallback.
        static const SystemCalls& withoutUnnamedFiles();
    };

    enum class Method { Replace, InPlace };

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
    // already removed the temporary file (or put the old content back when
    // writing in place); the writer is then spent.
    void commit();

    const std::string& path() const { return m_path; }
    Method method() const { return m_inPlace ? Method::InPlace : Method::Replace; }
    // The copy of the old content when writing in place; empty otherwise.
    const std::string& backupPath() const { return m_backupPath; }

private:
    struct Owner {
        unsigned uid;
        unsigned gid;
    };
    enum class Replacing { Yes, WouldChangeTheFile, Failed };
    Replacing tryReplace(unsigned permissions, const Owner* owner);
    void openInPlace(const struct stat& status);
    void keepOldContent(const struct stat& status);
    void restoreOldContent() noexcept;
    void removeBackup() noexcept;
    void closeBackup() noexcept;
    void commitReplace();
    void startWriteback();
    void commitInPlace();
    void discard() noexcept;

    SystemCalls m_calls;
    std::string m_path;
    std::string m_finalTarget;
    std::string m_temporaryPath;
    std::string m_backupPath;
    // The old content when writing a regular file in place and no backup
    // file could be made.
    std::string m_oldContent;
    bool m_haveOldContent = false;
    int m_backupFd = -1;
    int m_fd = -1;
    std::size_t m_written = 0;
    std::size_t m_writebackFrom = 0; // where the disk was last asked to start
    bool m_unnamed = false;
    bool m_newFile = false;
    bool m_inPlace = false;
    bool m_regular = true;
    bool m_failed = false;
    bool m_done = false;
};

// Writes bytes to the file at the native path as SafeFileWriter does, in one
// go.
void writeFileSafely(const std::string& path, std::string_view bytes);

} // namespace velmora::platform
