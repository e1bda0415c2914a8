#include "app/ProgramFolder.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace velmora::app {

namespace {

bool isAbsolute(const char* path)
{
    return path != nullptr && path[0] == '/';
}

} // namespace

std::string homeFolder()
{
    const char* home = std::getenv("HOME");
    if (isAbsolute(home))
        return home;
    const passwd* entry = ::getpwuid(::getuid());
    return entry != nullptr && isAbsolute(entry->pw_dir) ? entry->pw_dir : "";
}

namespace {

// Creates FOLDER (ending in "/") and every missing folder above it, private
// to the user as configuration folders are. Failures are left for the write
// at the end of the run to report.
void makeFolders(const std::string& folder)
{
    for (std::size_t slash = folder.find('/', 1); slash != std::string::npos;
         slash = folder.find('/', slash + 1)) {
        const std::string part = folder.substr(0, slash);
        if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST)
            return;
    }
}

} // namespace

std::string programFile()
{
    char path[PATH_MAX];
    ssize_t length = ::readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0)
        return {};
    return std::string(path, static_cast<std::size_t>(length));
}

std::string programFolder()
{
    std::string exe = programFile();
    if (exe.empty())
        return "./";
    return exe.substr(0, exe.rfind('/') + 1);
}

std::string installMarker()
{
    return VELMORA_INSTALL_MARKER;
}

bool keepsFilesBeside(const std::string& programFolder)
{
    struct stat info {};
    if (::stat((programFolder + installMarker()).c_str(), &info) == 0)
        return false;
    // Writing a file into a folder takes both write and search permission.
    return ::access(programFolder.c_str(), W_OK | X_OK) == 0;
}

bool keepsFilesBesideProgram()
{
    return keepsFilesBeside(programFolder());
}

std::string choosePreservationHome(const std::string& programFolder, bool besideProgram,
                                   const char* xdgConfigHome, const std::string& home)
{
    if (besideProgram)
        return programFolder;
    std::string config = isAbsolute(xdgConfigHome) ? std::string(xdgConfigHome) : home + "/.config";
    if (config.back() != '/')
        config += '/';
    return config + "velmora/";
}

std::string preservationHome()
{
    const std::string folder = programFolder();
    const bool beside = keepsFilesBeside(folder);
    std::string home = choosePreservationHome(folder, beside, std::getenv("XDG_CONFIG_HOME"), homeFolder());
    if (!beside)
        makeFolders(home);
    return home;
}

} // namespace velmora::app
