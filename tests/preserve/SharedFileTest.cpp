// The full build and the reduced build run from one folder share one
// preservation file, whose event bindings are the ones in force. Both test
// programs hold this file; each writes its build's file into the folder
// that VELMORA_SHARED_PRESERVE names and reads the other build's from
// there, so the two steps run as separate tests ordered by the test driver.

#include "platform/base/Error.h"
#include "platform/widgets/TMenuItem.h"
#include "platform/model/ClassInfo.h"
#include "tests/preserve/PreserveTestSupport.h"
#include "tests/support/Files.h"
#include "tests/preserve/StreamEntries.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

using namespace velmora;
using namespace velmora::preserve::test;

namespace {

bool isFullBuild() { return ui::TForm1::staticClassInfo().findHandler("I1Click") != nullptr; }

std::string sharedFolder()
{
    const char* folder = std::getenv("VELMORA_SHARED_PRESERVE");
    return folder ? std::string(folder) + "/" : std::string();
}

// The program folder in which a build ran.
std::string runFolder(bool fullBuild) { return sharedFolder() + (fullBuild ? "full/" : "reduced/"); }

std::string printEntryBinding(const std::string& streamBytes)
{
    for (const StreamEntry& e : decodeStream(streamBytes)) {
        if (e.component == "I1" && e.property == "OnClick")
            return e.value;
    }
    return "unbound";
}

} // namespace

TEST(SharedPreservationFile, WriteThisBuildsFile)
{
    if (sharedFolder().empty())
        GTEST_SKIP() << "VELMORA_SHARED_PRESERVE names no folder";
    std::filesystem::remove_all(runFolder(isFullBuild()));
    std::filesystem::create_directories(runFolder(isFullBuild()));
    quietRun(runFolder(isFullBuild()));
    EXPECT_EQ(printEntryBinding(velmora::test::readFile(runFolder(isFullBuild()) + "Preserve/TForm1.sav")),
              isFullBuild() ? "identifier I1Click" : "unbound");
}

// A file of the full build binds the print entry to a handler the reduced
// build lacks, so every start of the reduced build fails; a file of the
// reduced build leaves the full build's print entry unbound, and the full
// build writes it back unbound.
TEST(SharedPreservationFile, ReadTheOtherBuildsFile)
{
    if (sharedFolder().empty())
        GTEST_SKIP() << "VELMORA_SHARED_PRESERVE names no folder";
    const std::string otherFile = runFolder(!isFullBuild()) + "Preserve/TForm1.sav";
    ASSERT_TRUE(std::filesystem::exists(otherFile)) << "the other build's test wrote no file";
    ProgramFolderForTest folder;
    velmora::test::writeFile(folder.preservationFile(), velmora::test::readFile(otherFile));

    if (!isFullBuild()) {
        std::string message;
        try {
            ui::TForm1 form(nullptr, folder.path());
        } catch (const platform::Error& error) {
            message = error.message();
        }
        EXPECT_EQ(message, "Error reading I1.OnClick: Invalid property value");
        EXPECT_EQ(velmora::test::readFile(folder.preservationFile()), velmora::test::readFile(otherFile));
        return;
    }
    std::unique_ptr<ui::TForm1> form = startRun(folder.path());
    EXPECT_FALSE(form->I1->onClick);
    EXPECT_TRUE(form->Miseenpage1->onClick);
    form->show();
    endRun(form);
    EXPECT_EQ(printEntryBinding(velmora::test::readFile(folder.preservationFile())), "unbound");
}
