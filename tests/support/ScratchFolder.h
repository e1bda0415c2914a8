#pragma once

#include <string>
#include <vector>

namespace velmora::test {

// A fresh folder under /tmp for one test, removed with everything in it when
// the test ends.
class ScratchFolder {
public:
    ScratchFolder();
    ~ScratchFolder();

    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::string& path() const { return m_path; }
    std::string file(const std::string& name) const { return m_path + "/" + name; }

    // The names in the folder, sorted, so a test can see that no temporary
    // file was left behind.
    std::vector<std::string> names(const std::string& subfolder = "") const;

private:
    std::string m_path;
};

// A small tmpfs mounted over a folder (made when missing), for the failures
// only a real file system shows (full, read-only, also for the superuser). Mounting needs privileges the test may lack;
// mounted() then says false and the test skips.
class ScratchMount {
public:
    ScratchMount(const std::string& folder, const std::string& options);
    ~ScratchMount();

    ScratchMount(const ScratchMount&) = delete;
    ScratchMount& operator=(const ScratchMount&) = delete;

    bool mounted() const { return m_mounted; }
    bool remountReadOnly();

private:
    std::string m_folder;
    std::string m_options;
    bool m_mounted = false;
};

unsigned permissionsOf(const std::string& path);

} // namespace velmora::test
