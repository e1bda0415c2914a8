#pragma once

#include "platform/model/TIcon.h"
#include "tests/stream/fakes/FakeControl.h"

#include <string>
#include <vector>

namespace velmora::fakes {

class FakeDialog;
class FakeMenu;
class FakeMenuItem;

// The root of the stream engine's tests, shaped like the main window: a
// table of declared component fields (the first place a class is looked up
// by name), a table of event handlers of every event shape, references to
// a control, a menu and a menu entry, an icon, and the two text metrics a
// window writes as custom values.
class FakeWindow : public FakeControl {
public:
    explicit FakeWindow(Component* owner = nullptr);
    ~FakeWindow() override;

    static const platform::ClassInfo& staticClassInfo();
    const platform::ClassInfo& classInfo() const override;

    // Registers the menu-entry class, and with it the component and
    // persistent bases, as the program does at start.
    static void registerClasses();

    FakeControl* activeControl() const { return m_activeControl; }
    void setActiveControl(FakeControl* c) { m_activeControl = c; }
    platform::SetMask borderIcons() const { return m_borderIcons; }
    void setBorderIcons(platform::SetMask v) { m_borderIcons = v; }
    platform::TIcon& icon() { return m_icon; }
    FakeMenu* menu() const { return m_menu; }
    void setMenu(FakeMenu* m) { m_menu = m; }
    platform::Position position() const { return m_position; }
    void setPosition(platform::Position v) { m_position = v; }
    FakeMenuItem* windowMenu() const { return m_windowMenu; }
    void setWindowMenu(FakeMenuItem* m) { m_windowMenu = m; }
    int pixelsPerInch() const { return m_pixelsPerInch; }
    void setPixelsPerInch(int v) { m_pixelsPerInch = v; }
    int textHeight() const { return m_textHeight; }
    void setTextHeight(int v) { m_textHeight = v; }

    platform::EventBinding onCreate;
    platform::EventBinding onCloseQuery;
    platform::EventBinding onDockDrop;

    // Handlers, named in the handler table.
    void FormCreate(Component* sender);
    void FormCloseQuery(Component* sender, bool& canClose);
    void FormDockDrop(Component* sender, Component* source, int x, int y);
    void Memo1DragDrop(Component* sender, Component* source, int x, int y);
    void Open1Click(Component* sender);
    // A helper that is no handler, so no stream can bind it.
    void helper(Component* sender);

    std::vector<std::string> handlerCalls;
    // Names of the components told that loading is over, in order.
    std::vector<std::string> loadedLog;

    // Declared fields, bound by name.
    FakeControl* Memo1 = nullptr;
    FakeControl* Memo2 = nullptr;
    FakeMenu* MainMenu1 = nullptr;
    FakeMenuItem* Open1 = nullptr;
    FakeDialog* Dialog1 = nullptr;

    std::vector<Component*> streamChildren(const Component& root) const override;

private:
    FakeControl* m_activeControl = nullptr;
    platform::SetMask m_borderIcons = platform::setOf({platform::biSystemMenu, platform::biMinimize, platform::biMaximize});
    platform::TIcon m_icon;
    FakeMenu* m_menu = nullptr;
    platform::Position m_position = platform::poDesigned;
    FakeMenuItem* m_windowMenu = nullptr;
    int m_pixelsPerInch = 96;
    int m_textHeight = 13;
};

// Records a loaded notification in the log of the window that owns the
// component (or of the component itself when it is that window).
void noteLoaded(Component& component);

} // namespace velmora::fakes
