/*
 * Gives a test its own folder and, where allowed, a tmpfs over a folder, both undone by
 * destructors. Declare a mount after the ScratchFolder it lies in, so that it is unmounted before
 * the folder is removed.
 */
#include "tests/support/ScratchFolder.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

namespace velmora::test {

ScratchFolder::ScratchFolder()
{
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/velmora-test-XXXXXX";
    // mkdtemp replaces the X's in place, so pattern holds the real path afterwards.
    if (::mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error("cannot make a scratch folder");
    m_path = pattern;
}

ScratchFolder::~ScratchFolder()
{
    std::error_code ignored;
    // A test may have taken away its own rights to the folder, and without them remove_all
    // couldn't empty it. Errors are dropped, since a destructor must not throw.
    std::filesystem::permissions(m_path, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(m_path, ignored);
}

std::vector<std::string> ScratchFolder::names(const std::string& subfolder) const
{
    std::vector<std::string> result;
    for (const auto& entry : std::filesystem::directory_iterator(subfolder.empty() ? m_path : file(subfolder)))
        result.push_back(entry.path().filename().string());
    std::sort(result.begin(), result.end());
    return result;
}

ScratchMount::ScratchMount(const std::string& folder, const std::string& options)
    : m_folder(folder), m_options(options)
{
    std::error_code ignored;
    std::filesystem::create_directory(folder, ignored);
    m_mounted = ::mount("tmpfs", folder.c_str(), "tmpfs", 0, options.c_str()) == 0;
}

ScratchMount::~ScratchMount()
{
    // Detaching works even while a file on the mount is still open.
    if (m_mounted)
        ::umount2(m_folder.c_str(), MNT_DETACH);
}

bool ScratchMount::remountReadOnly()
{
    return ::mount("tmpfs", m_folder.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, m_options.c_str()) == 0;
}

unsigned permissionsOf(const std::string& path)
{
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0)
        throw std::runtime_error("cannot stat " + path);
    // Drops the file type: 0100644 gives 0644.
    return status.st_mode & 07777u;
}

} // namespace velmora::test
