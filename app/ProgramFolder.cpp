#include "app/ProgramFolder.h"

#include <climits>
#include <unistd.h>

namespace velmora::app {

std::string programFolder()
{
    char path[PATH_MAX];
    ssize_t length = ::readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0)
        return "./";
    std::string exe(path, static_cast<std::size_t>(length));
    return exe.substr(0, exe.rfind('/') + 1);
}

} // namespace velmora::app
