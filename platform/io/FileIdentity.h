#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

struct stat;

namespace velmora::platform {

// What a file was when the document last read or wrote it, enough to tell at
// the next save whether another program has changed, replaced or removed it
// since: the file's device and inode, its size and its modification time in
// nanoseconds, and a digest of its content where those cannot tell a change
// (a file system that keeps whole seconds only, or a modification time so
// recent that a change of the same size within the same clock tick would
// leave it as it is).
struct FileIdentity {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::uint64_t size = 0;
    std::int64_t modifiedNs = 0;
    std::optional<std::uint64_t> digest;

    bool operator==(const FileIdentity&) const = default;
};

// A 64-bit digest of bytes given in any number of pieces: the same bytes give
// the same value however they are cut. It tells a changed content from the
// remembered one; it is no defence against someone forging a collision.
class ContentDigest {
public:
    void add(std::string_view bytes);
    std::uint64_t value() const;

private:
    void mix(std::uint64_t word);

    std::uint64_t m_state = 0x9E3779B97F4A7C15u;
    std::uint64_t m_length = 0;
    unsigned char m_pending[8] = {};
    std::size_t m_pendingSize = 0;
};

// The identity a file's status gives, without a digest.
FileIdentity identityOf(const struct stat& status);
// Whether the status cannot tell a later change of the same size: its
// modification time is a whole second, or lies less than two seconds before
// now (the tick of a coarse clock, or of a file system keeping two-second
// times).
bool needsDigest(const struct stat& status);

// The identity of the file at `path` (a link followed) just after `written`
// was written there: its status, and the digest of `written` when the status
// cannot tell. Nothing when the file cannot be looked at.
std::optional<FileIdentity> identityAfterWrite(const std::string& path, std::string_view written);
// The same, given the digest of the bytes as they were written.
std::optional<FileIdentity> identityAfterWrite(const std::string& path, const ContentDigest& written);

// How the file at `path` stands against its remembered identity.
enum class FileChange {
    Same,    // still the file read or written (or it cannot be looked at)
    Changed, // another file, or the same one with another size, time or content
    Gone,    // nothing at that path any more: deleted or moved away
};
FileChange compareWithFile(const std::string& path, const FileIdentity& remembered);

} // namespace velmora::platform
