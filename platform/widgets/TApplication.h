#pragma once

#include <memory>
#include <string>
#include <vector>

class QKeyEvent;

namespace velmora::platform {

class TForm;

// The application object: its title, its windows in creation order (the
// first is the main window), the message loop, and the routing of shortcut
// keys to the main window's menu before any focused control sees them.
class TApplication {
public:
    // Needs the QApplication to exist already.
    TApplication();
    ~TApplication();
    TApplication(const TApplication&) = delete;
    TApplication& operator=(const TApplication&) = delete;

    static TApplication* instance();

    const std::string& title() const { return m_title; }
    void setTitle(const std::string& title);

    // Takes over a constructed window and fires its creation event. The
    // first window taken becomes the main window.
    void addForm(TForm* form);
    const std::vector<TForm*>& forms() const { return m_forms; }
    TForm* mainForm() const { return m_forms.empty() ? nullptr : m_forms.front(); }

    // Shows the main window and runs the message loop until the main window
    // has accepted a close request. Returns the loop's exit code.
    int run();
    void terminate();

    // Destroys the windows in reverse order of creation, each after its
    // pre-destruction step.
    void destroyForms();

    // Offers a key press to the main window's menu. True when a shortcut
    // took it (also when its entry is disabled and it did nothing).
    bool routeShortCut(const QKeyEvent& event);

private:
    class EventRouter;
    std::string m_title;
    std::vector<TForm*> m_forms;
    std::unique_ptr<EventRouter> m_router;
    bool m_terminated = false;
};

// The virtual-key shortcut value of a Qt key press (modifiers included), or
// 0 for a key without one.
int shortCutOf(const QKeyEvent& event);

} // namespace velmora::platform
