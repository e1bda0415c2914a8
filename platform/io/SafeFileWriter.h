#pragma once

#include "platform/io/ByteSink.h"

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace velmora::platform {

// Opens `name` relative to the folder `folder` as openat(2) does; the
// default of SafeFileWriter::SystemCalls.
int systemOpenAt(int folder, const char* name, int flags, unsigned mode);

// Writes a file so that a failure never costs the earlier file. There are two
// ways, each its own type in the source, and chooseWay() there says which
// case takes which:
//
// - Replace: the bytes go to a new temporary file beside the target, and
//   commit() flushes it to disk and renames it over the target in one step.
//   The temporary file is unnamed (O_TMPFILE) until just before the rename,
//   so an interrupted write leaves nothing behind (only a kill landing
//   between the naming and the rename can); a file system without unnamed
//   files gets a named ".<name>.XXXXXX" instead, removed on failure. The
//   replacement keeps the file's permission bits (setuid and setgid
//   included), owner, group, access-control list and user attributes; where
//   one of them cannot be kept, the file is written in place instead.
// - In place: a file that replacing would change (a second hard link would
//   keep the old text, another user's file would become the writer's, an
//   attribute would be lost, a folder the person cannot write would refuse
//   the temporary file, a folder kept append-only would refuse the rename)
//   is overwritten where it is. Its old content is
//   first copied aside, whole and flushed, with no more access than the
//   original: into "<name>.XXXXXX~" beside the file where the folder takes
//   it, else into the person's cache folder ($XDG_CACHE_HOME/velmora/, or
//   ~/.cache/velmora/). A failure copies it back, and the copy is removed
//   once the file holds either its new or its old content again; a copy
//   that could not be put back is named in the error. A kill part-way
//   leaves the copy; the next successful write of the same file removes
//   such leftovers (and leftover named temporary files).
//   A device or a named pipe is written in place with no copy, and a pipe
//   without a reader is refused rather than waited for.
//
// A target that is a symbolic link is written through it: the link is
// followed to its final target, which is written as above, and the link stays
// a link. A new file gets 0666 less the umask (or what the folder's default
// access-control list gives).
//
// The target's folder is opened once, and every later step works relative to
// that handle: a link put in place of the folder or of the file once they
// were checked is refused, and a folder that is no longer at its path when
// the replacement would be renamed into it fails the write.
//
// A target that cannot be written (a folder, a read-only or append-only
// file, a missing folder, a pipe without a reader) throws FileCreateError
// naming the target path as given, before anything is written. A write that
// is not accepted whole, a failed flush or a failed rename makes commit()
// throw StreamWriteError.
//
// NOTE: a writer holds no state shared with other writers; two threads may
// each write their own file at the same time.
class SafeFileWriter final : public ByteSink {
public:
    // The system calls that can fail once the file is being written. Tests put
    // their own here to fail a write, the flush, the rename or the unnamed
    // temporary file on demand, or to change the folder between two steps.
    // `folder` is the target's folder, opened once.
    struct SystemCalls {
        long (*write)(int fd, const void* data, std::size_t n);
        int (*fsync)(int fd);
        int (*rename)(int folder, const char* from, const char* to);
        int (*open)(int folder, const char* name, int flags, unsigned mode) = &systemOpenAt;

        static const SystemCalls& real();
        // The real calls on a file system that lacks unnamed files, for the
        // checks of the named fallback.
        static const SystemCalls& withoutUnnamedFiles();
    };

    enum class Method { Replace, InPlace };

    // Who may read the written file. Private files (the preservation file,
    // which holds the document and its path) are the owner's alone, 0600,
    // also when an earlier file was more open; nothing but a regular file
    // is written for them ("Not a regular file").
    enum class Access { AsTheFileHad, OwnerOnly };

    // path is a native file-system path.
    explicit SafeFileWriter(std::string path, Access access = Access::AsTheFileHad);
    SafeFileWriter(std::string path, const SystemCalls& calls, Access access = Access::AsTheFileHad);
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
    Method method() const;
    // The copy of the old content when writing in place; empty otherwise.
    const std::string& backupPath() const;

    // The target's folder, opened once, and what the two ways share; both
    // are the source's own.
    class Folder;
    class Way;

private:
    void startWriteback();

    SystemCalls m_calls;
    std::string m_path;
    // The target's folder, opened once; every step of either way goes
    // through it.
    std::unique_ptr<Folder> m_folder;
    std::unique_ptr<Way> m_way;
    std::size_t m_written = 0;
    std::size_t m_writebackFrom = 0; // where the disk was last asked to start
    bool m_failed = false;
    bool m_done = false;
};

// Writes bytes to the file at the native path as SafeFileWriter does, in one
// go.
void writeFileSafely(const std::string& path, std::string_view bytes,
                     SafeFileWriter::Access access = SafeFileWriter::Access::AsTheFileHad);

} // namespace velmora::platform
