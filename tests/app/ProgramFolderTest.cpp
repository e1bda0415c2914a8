#include "app/ProgramFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

using velmora::app::choosePreservationHome;

namespace {

struct HomeCase {
    const char* what;
    bool writable;
    const char* xdgConfigHome; // null: unset
    const char* expected;
};

// Catches a rule that writes beside an installed program, ignores
// XDG_CONFIG_HOME, or takes a relative one (which would land wherever the
// program happens to be started).
TEST(PreservationHome, FollowsTheProgramFolderOrTheConfigurationFolder)
{
    const HomeCase cases[] = {
        {"writable folder, variable set", true, "/cfg", "/opt/velmora/bin/"},
        {"writable folder, variable unset", true, nullptr, "/opt/velmora/bin/"},
        {"read-only folder, variable unset", false, nullptr, "/home/ana/.config/velmora/"},
        {"read-only folder, variable empty", false, "", "/home/ana/.config/velmora/"},
        {"read-only folder, variable relative", false, "cfg", "/home/ana/.config/velmora/"},
        {"read-only folder, variable absolute", false, "/srv/cfg", "/srv/cfg/velmora/"},
        {"read-only folder, variable with a final slash", false, "/srv/cfg/", "/srv/cfg/velmora/"},
    };
    for (const HomeCase& c : cases)
        EXPECT_EQ(choosePreservationHome("/opt/velmora/bin/", c.writable, c.xdgConfigHome, "/home/ana"), c.expected)
            << c.what;
}

// The test program's own folder is the build tree, which its user can
// write: the preservation folder stays beside it and nothing is made in the
// configuration folder.
TEST(PreservationHome, StaysBesideAProgramInAWritableFolder)
{
    const auto scratch = std::filesystem::temp_directory_path() /
                         ("velmora-home-" + std::to_string(::getpid()));
    ::setenv("XDG_CONFIG_HOME", scratch.c_str(), 1);
    EXPECT_EQ(velmora::app::preservationHome(), velmora::app::programFolder());
    EXPECT_FALSE(std::filesystem::exists(scratch));
    ::unsetenv("XDG_CONFIG_HOME");
}

} // namespace
