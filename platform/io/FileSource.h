#pragma once

#include "platform/io/ByteSource.h"
#include "platform/io/FileIdentity.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace velmora::platform {

// A source over a file opened for reading. No step of it waits on the file's
// content: the open never blocks (a named pipe without a writer, a device),
// and a file that reports no size (those of /proc) is read without waiting,
// what it holds now, up to the end or to the first read that would wait.
//
// Opening fails with FileOpenError: a missing file, a folder, no access, and,
// unless AnyFile is asked, anything that is not a regular file (a named pipe,
// a device, a socket). A later read failure of the medium throws
// StreamReadError.
class FileSource final : public ByteSource {
public:
    enum class Accept {
        // A document, the preservation file.
        RegularFiles,
        // A tool's input, which may be a pipe: read as a pipe is, waiting for
        // its writer.
        AnyFile,
    };

    // path is a native file-system path.
    explicit FileSource(const std::string& path, Accept accept = Accept::RegularFiles);
    ~FileSource() override;

    FileSource(const FileSource&) = delete;
    FileSource& operator=(const FileSource&) = delete;

    std::size_t read(char* data, std::size_t n) override;
    void seekBack(std::size_t n) override;

    // The file's size when it was opened; a file that grows or shrinks while
    // it is read is still read to its actual end.
    std::uint64_t sizeAtOpen() const { return m_sizeAtOpen; }
    // What the file opened was (no digest), and whether that cannot tell a
    // later change of the same size, so that a digest of the bytes read
    // should go with it.
    const FileIdentity& identityAtOpen() const { return m_identity; }
    bool needsDigest() const { return m_needsDigest; }

private:
    int m_fd = -1;
    std::uint64_t m_sizeAtOpen = 0;
    std::uint64_t m_position = 0;
    FileIdentity m_identity;
    bool m_needsDigest = false;
    // A read that would wait ends the file.
    bool m_endsWhenEmpty = false;
    bool m_ended = false;
};

} // namespace velmora::platform
