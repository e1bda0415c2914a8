#include "app/DraftFolder.h"

#include <gtest/gtest.h>

using velmora::app::chooseDraftFolder;

namespace {

// Beside Preserve/ for a program that keeps it beside itself; otherwise the
// user's data folder, $XDG_DATA_HOME only when it is an absolute path.
TEST(DraftFolder, FollowsThePreservationFolderOrTheDataFolder)
{
    struct Case {
        const char* what;
        const char* preserveHome;
        const char* xdgDataHome;
        const char* expected;
    } cases[] = {
        {"Preserve beside the program", "/home/ana/build/app/", "/elsewhere", "/home/ana/build/app/Drafts/"},
        {"installed, no variable", "/home/ana/.config/velmora/", nullptr, "/home/ana/.local/share/velmora/"},
        {"installed, absolute variable", "/home/ana/.config/velmora/", "/data", "/data/velmora/"},
        {"installed, variable ending in /", "/home/ana/.config/velmora/", "/data/", "/data/velmora/"},
        {"installed, relative variable", "/home/ana/.config/velmora/", "data", "/home/ana/.local/share/velmora/"},
        {"installed, empty variable", "/home/ana/.config/velmora/", "", "/home/ana/.local/share/velmora/"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(chooseDraftFolder(c.preserveHome, "/home/ana/build/app/", c.xdgDataHome, "/home/ana"), c.expected)
            << c.what;
}

} // namespace
