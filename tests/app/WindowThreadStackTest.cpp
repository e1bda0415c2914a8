// The window's thread has room for the toolkit's painting of many sibling
// controls, which recurses once per sibling: a recursion far deeper than the
// usual 8 MB stack ends normally once the program has made room.

#include "app/WindowThreadStack.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Uses about 4 KB of stack per level; the sum keeps each frame alive.
std::size_t deep(std::size_t levels)
{
    volatile char frame[4096];
    frame[0] = static_cast<char>(levels);
    frame[sizeof frame - 1] = 1;
    if (levels == 0)
        return frame[sizeof frame - 1];
    return deep(levels - 1) + static_cast<unsigned char>(frame[0] & 1);
}

} // namespace

TEST(WindowThreadStack, HoldsARecursionFarPastTheUsualStack)
{
    // Six times the usual 8 MB, within the room made.
    constexpr std::size_t levels = (std::size_t{48} << 20) / 4096;
    static_assert((std::size_t{48} << 20) < (std::size_t{velmora::app::windowThreadStackMb} << 20));
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        velmora::app::makeRoomOnWindowThreadStack();
        _exit(deep(levels) > 0 ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << (WIFSIGNALED(status) ? "ended by signal " + std::to_string(WTERMSIG(status)) : "exit " + std::to_string(WEXITSTATUS(status)));
}
