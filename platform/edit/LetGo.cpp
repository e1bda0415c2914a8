/*
 * Drops the whole pages inside a block of memory, at most 4 MiB per madvise call; the block stays
 * allocated, so its owner still has to free it.
 */
#include "platform/edit/LetGo.h"

#include <algorithm>
#include <cstdint>
#include <sys/mman.h>
#include <unistd.h>

namespace velmora::platform::edit {

namespace {

// The bytes given back at a time.
constexpr std::size_t piece = std::size_t{4} << 20;

} // namespace

void giveBackInPieces(void* data, std::size_t size)
{
    const auto page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
    // The start rounds up and the end down, leaving pages shared with neighbouring memory alone:
    // with 4096-byte pages, [5000, 13000) becomes [8192, 12288).
    auto from = (reinterpret_cast<std::uintptr_t>(data) + page - 1) / page * page;
    const auto to = (reinterpret_cast<std::uintptr_t>(data) + size) / page * page;
    while (from < to) {
        const std::uintptr_t n = std::min<std::uintptr_t>(to - from, piece);
        ::madvise(reinterpret_cast<void*>(from), n, MADV_DONTNEED);
        from += n;
    }
}

} // namespace velmora::platform::edit
