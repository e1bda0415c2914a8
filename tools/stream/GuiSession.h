#pragma once

#include <memory>

class QApplication;

namespace velmora::platform {
class TApplication;
}

namespace velmora::tools {

// What the program sets up before it builds its main window: the Qt
// application (on the offscreen platform unless QT_QPA_PLATFORM names
// another, so the tool needs no display), the application object titled
// "Scribane", and the menu-entry class in the class registry. The windows
// built meanwhile are then built as the program builds them.
class GuiSession {
public:
    GuiSession();
    ~GuiSession();
    GuiSession(const GuiSession&) = delete;
    GuiSession& operator=(const GuiSession&) = delete;

private:
    int m_argc = 1;
    char* m_argv[2];
    std::unique_ptr<QApplication> m_qtApplication;
    std::unique_ptr<platform::TApplication> m_application;
};

} // namespace velmora::tools
