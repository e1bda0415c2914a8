/*
 * Raises the process's soft stack limit towards a fixed size, never lowering it; a failed call
 * leaves the limit as it was.
 */
#include "app/WindowThreadStack.h"

#include <algorithm>
#include <sys/resource.h>

namespace velmora::app {

void makeRoomOnWindowThreadStack()
{
    rlimit limit{};
    if (::getrlimit(RLIMIT_STACK, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
        return;
    const rlim_t wanted = static_cast<rlim_t>(windowThreadStackMb) << 20;
    if (limit.rlim_cur >= wanted)
        return;
    // setrlimit refuses a soft limit above the hard one, so a hard limit of 64 MB gives 64 MB, not
    // 100.
    limit.rlim_cur = limit.rlim_max == RLIM_INFINITY ? wanted : std::min(wanted, limit.rlim_max);
    ::setrlimit(RLIMIT_STACK, &limit);
}

} // namespace velmora::app
