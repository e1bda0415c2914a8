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
        bool besideProgram;
        const char* xdgDataHome;
        const char* expected;
    } cases[] = {
        {"Preserve beside the program", true, "/elsewhere", "/home/ana/build/app/Drafts/"},
        {"installed, no variable", false, nullptr, "/home/ana/.local/share/velmora/Drafts/"},
        {"installed, absolute variable", false, "/data", "/data/velmora/Drafts/"},
        {"installed, variable ending in /", false, "/data/", "/data/velmora/Drafts/"},
        {"installed, relative variable", false, "data", "/home/ana/.local/share/velmora/Drafts/"},
        {"installed, empty variable", false, "", "/home/ana/.local/share/velmora/Drafts/"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(chooseDraftFolder(c.besideProgram, "/home/ana/build/app/", c.xdgDataHome, "/home/ana"), c.expected)
            << c.what;
}

} // namespace
