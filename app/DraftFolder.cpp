#include "app/DraftFolder.h"

#include "app/ProgramFolder.h"

#include <cerrno>
#include <cstdlib>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace velmora::app {

namespace {

std::string homeFolder()
{
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/')
        return home;
    const passwd* entry = ::getpwuid(::getuid());
    return entry && entry->pw_dir && entry->pw_dir[0] == '/' ? entry->pw_dir : "";
}

} // namespace

std::string chooseDraftFolder(const std::string& preserveHome, const std::string& programFolder,
                              const char* xdgDataHome, const std::string& home)
{
    if (preserveHome == programFolder)
        return programFolder + "Drafts/";
    std::string data = xdgDataHome && xdgDataHome[0] == '/' ? std::string(xdgDataHome) : home + "/.local/share";
    if (data.back() != '/')
        data += '/';
    return data + "velmora/";
}

std::string draftFolder()
{
    std::string folder = chooseDraftFolder(preservationHome(), programFolder(), std::getenv("XDG_DATA_HOME"), homeFolder());
    // Each missing level, private to the user as data folders are.
    for (std::size_t slash = folder.find('/', 1); slash != std::string::npos; slash = folder.find('/', slash + 1))
        ::mkdir(folder.substr(0, slash).c_str(), 0700);
    return folder;
}

} // namespace velmora::app
