#include "app/ProgramFolder.h"
#include "tests/support/Files.h"
#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

using velmora::app::choosePreservationHome;
using velmora::app::keepsFilesBeside;

namespace {

struct HomeCase {
    const char* what;
    bool besideProgram;
    const char* xdgConfigHome; // null: unset
    const char* expected;
};

// Catches a rule that writes beside an installed program, ignores
// XDG_CONFIG_HOME, or takes a relative one (which would land wherever the
// program happens to be started).
TEST(PreservationHome, FollowsTheProgramFolderOrTheConfigurationFolder)
{
    const HomeCase cases[] = {
        {"beside the program, variable set", true, "/cfg", "/opt/velmora/bin/"},
        {"beside the program, variable unset", true, nullptr, "/opt/velmora/bin/"},
        {"in the person's folder, variable unset", false, nullptr, "/home/ana/.config/velmora/"},
        {"in the person's folder, variable empty", false, "", "/home/ana/.config/velmora/"},
        {"in the person's folder, variable relative", false, "cfg", "/home/ana/.config/velmora/"},
        {"in the person's folder, variable absolute", false, "/srv/cfg", "/srv/cfg/velmora/"},
        {"in the person's folder, variable with a final slash", false, "/srv/cfg/", "/srv/cfg/velmora/"},
    };
    for (const HomeCase& c : cases)
        EXPECT_EQ(choosePreservationHome("/opt/velmora/bin/", c.besideProgram, c.xdgConfigHome, "/home/ana"),
                  c.expected)
            << c.what;
}

// A prefix laid out as the install rules lay it out: PREFIX/bin/ for the
// program, and the install marker where the program looks for it.
struct Layout {
    const char* what;
    bool marker;
    bool expected;
};

// Catches the rule that decides from the folder's write permission alone:
// root can write /usr/bin, and a person can write ~/.local/bin, yet both are
// installed programs. A build tree or a copy of one's own has no marker.
TEST(PreservationHome, AnInstalledProgramNeverKeepsItsFilesBesideItself)
{
    const Layout layouts[] = {
        {"installed, in a folder its user can write (root, ~/.local)", true, false},
        {"a build tree or a copy of one's own", false, true},
    };
    for (const Layout& l : layouts) {
        velmora::test::ScratchFolder prefix;
        const std::string bin = prefix.path() + "/bin/";
        std::filesystem::create_directories(bin);
        // Another program's shared data beside it marks nothing.
        velmora::test::writeFile(prefix.path() + "/share/other/installed", "");
        if (l.marker)
            velmora::test::writeFile(bin + velmora::app::installMarker(), "");
        EXPECT_EQ(keepsFilesBeside(bin), l.expected) << l.what;
    }
}

// A copy in a folder its user cannot write cannot keep its files there.
// Root writes through every permission, so the folder is on a read-only
// file system.
TEST(PreservationHome, AProgramInAFolderItCannotWriteKeepsItsFilesElsewhere)
{
    velmora::test::ScratchFolder scratch;
    velmora::test::ScratchMount mount(scratch.file("bin"), "size=64k");
    if (!mount.mounted())
        GTEST_SKIP() << "no file system could be mounted";
    ASSERT_TRUE(mount.remountReadOnly());
    EXPECT_FALSE(keepsFilesBeside(scratch.file("bin") + "/"));
}

// The test program's own folder is the build tree, which its user can
// write and the install rules never touched: the preservation folder stays
// beside it and nothing is made in the configuration folder.
TEST(PreservationHome, StaysBesideAProgramInItsBuildTree)
{
    const auto scratch = std::filesystem::temp_directory_path() /
                         ("velmora-home-" + std::to_string(::getpid()));
    ::setenv("XDG_CONFIG_HOME", scratch.c_str(), 1);
    EXPECT_TRUE(velmora::app::keepsFilesBesideProgram());
    EXPECT_EQ(velmora::app::preservationHome(), velmora::app::programFolder());
    EXPECT_FALSE(std::filesystem::exists(scratch));
    ::unsetenv("XDG_CONFIG_HOME");
}

} // namespace
