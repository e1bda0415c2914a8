#pragma once

#include "platform/io/ByteSource.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace velmora::platform {

// A source over a file opened for reading. Opening fails with FileOpenError
// (a missing file, a folder, no access); a later read failure of the medium
// throws StreamReadError.
class FileSource final : public ByteSource {
public:
    // path is a native file-system path.
    explicit FileSource(const std::string& path);
    ~FileSource() override;

    FileSource(const FileSource&) = delete;
    FileSource& operator=(const FileSource&) = delete;

    std::size_t read(char* data, std::size_t n) override;
    void seekBack(std::size_t n) override;

    // The file's size when it was opened; a file that grows or shrinks while
    // it is read is still read to its actual end.
    std::uint64_t sizeAtOpen() const { return m_sizeAtOpen; }

private:
    int m_fd = -1;
    std::uint64_t m_sizeAtOpen = 0;
    std::uint64_t m_position = 0;
};

} // namespace velmora::platform
