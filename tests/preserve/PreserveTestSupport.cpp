/*
 * Drives the main window through a test run: startRun builds it and publishes it in ui::Form1,
 * endRun takes it down and clears that pointer, and quietRun chains the two.
 */
#include "tests/preserve/PreserveTestSupport.h"

#include "platform/io/ReadFileBytes.h"
#include "ui/BuiltInLayouts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace velmora::preserve::test {

namespace fs = std::filesystem;

std::vector<std::string> ProgramFolderForTest::preserveFolderNames() const
{
    std::vector<std::string> names;
    std::error_code error;
    // A missing folder sets error and leaves the loop empty instead of throwing.
    for (const fs::directory_entry& e : fs::directory_iterator(preserveFolder(), error))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

std::unique_ptr<ui::TForm1> startRun(const std::string& programFolder)
{
    auto form = std::make_unique<ui::TForm1>(nullptr, programFolder);
    // Set before doCreate, so the creation handler already finds the window here.
    ui::Form1 = form.get();
    form->doCreate();
    return form;
}

void endRun(std::unique_ptr<ui::TForm1>& form)
{
    struct Release {
        std::unique_ptr<ui::TForm1>& form;
        ~Release()
        {
            // The window goes first, so ui::Form1 still points at it while its destructor runs.
            form.reset();
            ui::Form1 = nullptr;
        }
    } release{form};
    form->beforeDestruction();
}

void quietRun(const std::string& programFolder)
{
    std::unique_ptr<ui::TForm1> form = startRun(programFolder);
    form->show();
    endRun(form);
}

std::string form1LayoutStream() { return ui::builtInLayoutStream("TFORM1").value(); }

std::string replacedOnce(const std::string& bytes, const std::string& from, const std::string& to)
{
    std::size_t at = bytes.find(from);
    EXPECT_NE(at, std::string::npos) << "the stream holds no such bytes";
    // EXPECT_NE lets the function go on, and npos plus from.size() would wrap round to a small
    // offset.
    if (at == std::string::npos)
        return bytes;
    return bytes.substr(0, at) + to + bytes.substr(at + from.size());
}


} // namespace velmora::preserve::test
