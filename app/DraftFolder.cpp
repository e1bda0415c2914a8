#include "app/DraftFolder.h"

#include "app/ProgramFolder.h"

#include <cstdlib>
#include <sys/stat.h>

namespace velmora::app {

std::string chooseDraftFolder(bool besideProgram, const std::string& programFolder, const char* xdgDataHome,
                              const std::string& home)
{
    if (besideProgram)
        return programFolder + "Drafts/";
    std::string data = xdgDataHome && xdgDataHome[0] == '/' ? std::string(xdgDataHome) : home + "/.local/share";
    if (data.back() != '/')
        data += '/';
    // A folder of its own: "velmora/" itself may be shared with what an
    // install into ~/.local put there, open to others.
    return data + "velmora/Drafts/";
}

std::string draftFolder()
{
    std::string folder =
        chooseDraftFolder(keepsFilesBesideProgram(), programFolder(), std::getenv("XDG_DATA_HOME"), homeFolder());
    // Each missing level, private to the user as data folders are; the
    // drafts' own folder closed to others even when it was there before.
    for (std::size_t slash = folder.find('/', 1); slash != std::string::npos; slash = folder.find('/', slash + 1))
        ::mkdir(folder.substr(0, slash).c_str(), 0700);
    ::chmod(folder.c_str(), 0700);
    return folder;
}

} // namespace velmora::app
