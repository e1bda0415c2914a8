#pragma once

// Runs of the main window as the program makes them, in a program folder of
// their own: the window built from the folder's preservation file or from
// its layout, its creation handler, and at the end the pre-destruction step
// that hides it and writes the file.

#include "tests/support/ScratchFolder.h"
#include "ui/TForm1.h"

#include <memory>
#include <string>
#include <vector>

namespace velmora::preserve::test {

// A fresh temporary program folder, removed with everything in it at the
// end. path() ends in "/", as the program folder does.
class ProgramFolderForTest {
public:
    const std::string& path() const { return m_path; }
    std::string preserveFolder() const { return m_path + "Preserve/"; }
    std::string preservationFile() const { return m_path + "Preserve/TForm1.sav"; }
    // The names in the Preserve folder, sorted; a temporary file left
    // behind by a failed write shows here.
    std::vector<std::string> preserveFolderNames() const;

private:
    velmora::test::ScratchFolder m_folder;
    std::string m_path = m_folder.path() + "/";
};

// Builds the main window as the program's start does and fires its
// creation handler; ui::Form1 points at it.
std::unique_ptr<ui::TForm1> startRun(const std::string& programFolder);

// Ends the run as the program's end does: the pre-destruction step (which
// hides the window and writes the file), then the window goes, also when
// the step failed; its failure is passed on.
void endRun(std::unique_ptr<ui::TForm1>& form);

// A run in which nothing is done: start, show, end.
void quietRun(const std::string& programFolder);

// The main window's built-in layout as a stream.
std::string form1LayoutStream();


// `bytes` with the first occurrence of `from` replaced by `to`; fails the
// test (and returns the bytes unchanged) when `from` is not there.
std::string replacedOnce(const std::string& bytes, const std::string& from, const std::string& to);


} // namespace velmora::preserve::test
