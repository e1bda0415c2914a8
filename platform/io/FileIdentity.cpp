/*
 * Tells whether a file changed between two looks by comparing its status fields and, where those
 * could miss a change, a digest of its content. identityAfterWrite hashes the bytes the caller
 * wrote instead of rereading the file. compareWithFile later takes a fresh status and reads the
 * content through FileSource only when the status fields all match and a digest was remembered.
 */
#include "platform/io/FileIdentity.h"

#include "platform/io/FileSource.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <exception>
#include <sys/stat.h>

namespace velmora::platform {

namespace {

constexpr std::uint64_t multiplier1 = 0x87C37B91114253D5u;
constexpr std::uint64_t multiplier2 = 0x4CF5AD432745937Fu;

// A time difference of less than this from now can hide a same-size change.
constexpr std::int64_t recentNs = 2'000'000'000;

std::int64_t nanoseconds(const struct timespec& t)
{
    return static_cast<std::int64_t>(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

std::uint64_t digestOfFile(const std::string& path)
{
    FileSource source(path);
    ContentDigest digest;
    char step[64 * 1024];
    while (const std::size_t count = source.read(step, sizeof step))
        digest.add(std::string_view(step, count));
    return digest.value();
}

} // namespace

void ContentDigest::mix(std::uint64_t word)
{
    m_state ^= std::rotl(word * multiplier1, 31) * multiplier2;
    m_state = std::rotl(m_state, 27) * 5 + 0x52DCE729u;
}

void ContentDigest::add(std::string_view bytes)
{
    m_length += bytes.size();
    const char* data = bytes.data();
    std::size_t left = bytes.size();
    // The word left open by the last call is filled first, so cuts do not matter: pieces of 5 and
    // 6 bytes mix one word of 5 + 3 and leave 3 pending.
    if (m_pendingSize > 0) {
        const std::size_t take = std::min(left, sizeof m_pending - m_pendingSize);
        std::memcpy(m_pending + m_pendingSize, data, take);
        m_pendingSize += take;
        data += take;
        left -= take;
        if (m_pendingSize < sizeof m_pending)
            return;
        std::uint64_t word;
        std::memcpy(&word, m_pending, sizeof word);
        mix(word);
        m_pendingSize = 0;
    }
    for (; left >= 8; data += 8, left -= 8) {
        std::uint64_t word;
        std::memcpy(&word, data, sizeof word);
        mix(word);
    }
    std::memcpy(m_pending, data, left);
    m_pendingSize = left;
}

std::uint64_t ContentDigest::value() const
{
    std::uint64_t h = m_state;
    std::uint64_t last = 0;
    // Only m_pendingSize bytes are taken, since those after them may be left from an earlier word.
    // The state stays untouched, so add can go on afterwards.
    std::memcpy(&last, m_pending, m_pendingSize);
    h ^= std::rotl(last * multiplier1, 31) * multiplier2;
    // The length tells apart endings that the zero padding makes equal, such as "a" and "a"
    // followed by a zero byte.
    h ^= m_length;
    h ^= h >> 33;
    h *= 0xFF51AFD7ED558CCDu;
    h ^= h >> 33;
    h *= 0xC4CEB9FE1A85EC53u;
    h ^= h >> 33;
    return h;
}

FileIdentity identityOf(const struct stat& status)
{
    FileIdentity identity;
    identity.device = static_cast<std::uint64_t>(status.st_dev);
    identity.inode = static_cast<std::uint64_t>(status.st_ino);
    identity.size = static_cast<std::uint64_t>(status.st_size);
    identity.modifiedNs = nanoseconds(status.st_mtim);
    return identity;
}

bool needsDigest(const struct stat& status)
{
    if (status.st_mtim.tv_nsec == 0)
        return true;
    struct timespec now {};
    ::clock_gettime(CLOCK_REALTIME, &now);
    // A modification time ahead of the clock gives a negative difference, so it asks for a digest
    // too.
    return nanoseconds(now) - nanoseconds(status.st_mtim) < recentNs;
}

namespace {

// The status of the file at `path`, and the digest that `digestOf` gives
// when the status cannot tell a change.
template <typename Digest>
std::optional<FileIdentity> identityAfter(const std::string& path, const Digest& digestOf)
{
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0)
        return std::nullopt;
    FileIdentity identity = identityOf(status);
    if (needsDigest(status))
        identity.digest = digestOf();
    return identity;
}

} // namespace

std::optional<FileIdentity> identityAfterWrite(const std::string& path, std::string_view written)
{
    return identityAfter(path, [written] {
        ContentDigest digest;
        digest.add(written);
        return digest.value();
    });
}

std::optional<FileIdentity> identityAfterWrite(const std::string& path, const ContentDigest& written)
{
    return identityAfter(path, [&written] { return written.value(); });
}

FileChange compareWithFile(const std::string& path, const FileIdentity& remembered)
{
    struct stat status {};
    // A missing name, or a path component that is no longer a folder, means Gone; another failure
    // proves no change, so it gives Same.
    if (::stat(path.c_str(), &status) != 0)
        return errno == ENOENT || errno == ENOTDIR ? FileChange::Gone : FileChange::Same;
    FileIdentity now = identityOf(status);
    // identityOf leaves the digest empty, so the remembered one is copied in; otherwise the
    // comparison would report each file remembered with a digest as changed.
    now.digest = remembered.digest;
    if (now != remembered)
        return FileChange::Changed;
    if (!remembered.digest)
        return FileChange::Same;
    try {
        return digestOfFile(path) == *remembered.digest ? FileChange::Same : FileChange::Changed;
    } catch (const std::exception&) {
        // Unreadable now: the write that follows says what stands in its way.
        return FileChange::Same;
    }
}

} // namespace velmora::platform
