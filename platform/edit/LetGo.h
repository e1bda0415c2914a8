#pragma once

#include <cstddef>
#include <thread>
#include <utility>

namespace velmora::platform::edit {

// Gives the pages of [data, data + size) back to the system a few
// megabytes at a time, so that the process's memory map is never held for
// long: memory about to be freed.
void giveBackInPieces(void* data, std::size_t size);

// Frees the memory of a string or a list, on a thread of its own and in
// pieces when it holds megabytes: giving hundreds of them back to the system
// at once takes longer than a frame, and holds up the window's own
// allocations meanwhile.
template <typename Memory>
void letGo(Memory memory)
{
    constexpr std::size_t large = std::size_t{4} << 20;
    const std::size_t size = memory.capacity() * sizeof(memory[0]);
    if (size >= large)
        std::thread([memory = std::move(memory), size]() mutable {
            giveBackInPieces(memory.data(), size);
            Memory().swap(memory);
        }).detach();
}

} // namespace velmora::platform::edit
