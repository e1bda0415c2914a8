#pragma once

#include <functional>
#include <list>
#include <memory>
#include <string>
#include <vector>

class QApplication;
class QKeyEvent;
class QWidget;

namespace velmora::platform {

class Progress;
class TForm;
class TMenuItem;
class FrenchQtTexts;
class EventRouter;

// While it lives, the busy cursor shows over the program's windows; states
// nest. An empty state, as default-constructed, shows nothing.
class BusyState {
public:
    BusyState() = default;
    ~BusyState();
    BusyState(const BusyState&) = delete;
    BusyState& operator=(const BusyState&) = delete;

private:
    friend class TApplication;
    struct Shown {};
    explicit BusyState(Shown);
    bool m_shown = false;
};

// A settings-change notification: while it lives, its handler runs each
// time the system announces new regional settings to the program. It may
// outlive the application object, and then runs no more.
class SettingsWatch {
public:
    ~SettingsWatch();
    SettingsWatch(const SettingsWatch&) = delete;
    SettingsWatch& operator=(const SettingsWatch&) = delete;

private:
    friend class TApplication;
    using Handlers = std::list<std::function<void()>>;
    SettingsWatch(const std::shared_ptr<Handlers>& handlers, std::function<void()> handler);
    std::weak_ptr<Handlers> m_handlers;
    Handlers::iterator m_entry;
};

// The application object: its title, its windows in creation order (the
// first is the main window), the message loop, and the routing of shortcut
// keys to the main window's menu before any focused control sees them.
class TApplication {
public:
    // Starts Qt's application on the command line, which Qt may take its
    // own options from, with Qt's standard dialogs in French as the rest of
    // the interface.
    TApplication(int& argc, char** argv);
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
    // Runs the message loop until `done` is true, the person's input taken
    // or held back until after: a wait that leaves the window usable, or one
    // that only keeps it painted.
    enum class Input { Taken, HeldBack };
    void runUntil(const std::function<bool()>& done, Input input);
    // Runs `step` once the message loop runs, after the main window shows.
    void whenRunning(std::function<void()> step);

    // The ends the program sees coming but cannot ask about: SIGTERM or
    // SIGHUP, the loss of the display, the main window destroyed by another
    // program. `handler` runs once, on the window's thread, to keep what
    // must not be lost; then the run ends as the end of the message loop
    // does (the loop ends, or, without a display to go back to, the windows
    // are destroyed here and the process exits with code 0). A signal only
    // wakes the loop; nothing else happens inside its handler.
    void setUnaskedEnd(std::function<void()> handler);
    // Whether the run is ending that way.
    bool endingUnasked() const { return m_endingUnasked; }
    // The unasked end itself, as those events start it.
    void endUnasked();

    // Destroys the windows in reverse order of creation, each after its
    // pre-destruction step.
    void destroyForms();

    // Delivers what was posted to the message loop while none ran: building
    // a window posts many events, and Qt searches that queue on every
    // widget's destruction.
    void deliverPostedEvents();

    // The busy state of the program, while a document is read or written,
    // say.
    [[nodiscard]] BusyState busy();
    // A modal box captioned with the title that shows how far a long task
    // has come, with `text` above its bar; see Progress. The text is UTF-8,
    // since it may name a file by its native path.
    [[nodiscard]] std::unique_ptr<Progress> showProgress(const std::string& text);
    // Lets the windows repaint during a task that shows no progress box yet,
    // without taking the person's input.
    void repaintWindows();
    // Runs `handler` each time the system announces new regional settings,
    // until the returned watch ends.
    [[nodiscard]] std::unique_ptr<SettingsWatch> watchSettings(std::function<void()> handler);

    // The main window's menu entry whose shortcut the key press is, while
    // the menu takes keys (the main window enabled, no modal box open);
    // also a disabled one, which takes its key and does nothing.
    TMenuItem* shortCutEntry(const QKeyEvent& event) const;
    // The menu-bar entry that Alt and a letter pressed in the main window
    // opens: the first whose caption takes that letter; F10 opens the first
    // entry, also from the program's other windows.
    TMenuItem* accessKeyEntry(const QKeyEvent& event, const QWidget& receiver) const;

private:
    friend class EventRouter;
    class EndWatch;
    void announceSettingsChange();
    // The main window while its menu takes keys: enabled, no modal box open.
    TForm* formWhoseMenuTakesKeys() const;
    void endWithoutDisplay();
    // Declared first, so that Qt's application goes last.
    std::unique_ptr<QApplication> m_qtApplication;
    std::unique_ptr<FrenchQtTexts> m_qtTexts;
    std::string m_title;
    std::vector<TForm*> m_forms;
    std::shared_ptr<SettingsWatch::Handlers> m_settingsHandlers = std::make_shared<SettingsWatch::Handlers>();
    std::unique_ptr<EventRouter> m_router;
    std::function<void()> m_unaskedEnd;
    std::unique_ptr<EndWatch> m_endWatch;
    bool m_terminated = false;
    bool m_endingUnasked = false;
};

} // namespace velmora::platform
