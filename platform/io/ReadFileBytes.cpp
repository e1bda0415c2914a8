#include "platform/io/ReadFileBytes.h"

#include "platform/io/FileSource.h"

namespace velmora::platform {

std::string readFileBytes(const std::string& path)
{
    FileSource source(path, FileSource::Accept::AnyFile);

    // One allocation of the size the file has now and one read for all of
    // it: the whole files read at once (drafts, a tool's input). Documents
    // are not read here but in steps, with a progress box, by loadDocument
    // (ui/DocumentFiles.cpp). A file that shrank
    // meanwhile is cut to what was read; one that grew, or that reports no
    // size (a pipe), goes on through a small buffer, so the common case never
    // reallocates the large one.
    std::string bytes(static_cast<std::size_t>(source.sizeAtOpen()), '\0');
    bytes.resize(source.read(bytes.data(), bytes.size()));
    char more[64 * 1024];
    while (const std::size_t count = source.read(more, sizeof more))
        bytes.append(more, count);
    return bytes;
}

} // namespace velmora::platform
