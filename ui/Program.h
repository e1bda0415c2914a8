#pragma once

#include "core/DocumentTexts.h"

#include <memory>
#include <string>
#include <string_view>

namespace velmora::platform {
class TApplication;
} // namespace velmora::platform

namespace velmora::ui {

// The program's start, written once: the application object on Qt's
// application, titled with `title`, the menu-entry class in the class
// registry (the reader makes menu entries by class name), and the run of
// the editor's three windows with its main window kept in the Preserve
// folder. The editor, velmora-stream, the GUI tests, the fuzz target of the
// main window's start, the open-and-save benchmark and the kill trial's
// driver all start here, so what they read and build is what the editor
// reads and builds.
class Program {
public:
    enum class Display {
        // The window system Qt picks, or the one QT_QPA_PLATFORM names.
        Desktop,
        // Qt's offscreen platform unless QT_QPA_PLATFORM names another: for
        // the tools and tests that need no display.
        OffscreenUnlessAsked,
    };

    static constexpr std::string_view title = core::programTitle;

    // Qt may take its own options from the command line; `argc` must
    // outlive the program.
    Program(int& argc, char** argv, Display display);
    ~Program();
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    platform::TApplication& application() { return *m_application; }

    // Where the editor's run keeps and names its files: the folder that
    // holds the Preserve folder (ending in "/"), and the program file, which
    // the fatal error box names.
    struct Places {
        std::string preserveHome;
        std::string programFile;
        // The folder of the drafts of unsaved text (ending in "/"); none
        // are kept when it is empty.
        std::string draftFolder;
    };

    // The editor's run: the main window built from its preservation file in
    // the Preserve folder of `places.preserveHome` or from its built-in
    // layout, then the two dialog windows; the message loop; the windows
    // destroyed in reverse order, the main window written to its
    // preservation file. A failure while the main window is built or
    // destroyed happens outside the loop and ends the process with the fatal
    // error box. Returns the loop's exit code.
    int runEditor(const Places& places);

private:
    std::unique_ptr<platform::TApplication> m_application;
};

} // namespace velmora::ui
