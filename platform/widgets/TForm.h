#pragma once

#include "platform/model/Events.h"
#include "platform/model/TIcon.h"
#include "platform/model/WindowGeometry.h"
#include "platform/widgets/TWinControl.h"

#include <optional>
#include <string>

class QScreen;

namespace velmora::platform {

class TMainMenu;
class TMenuItem;
class TMemo;
class FormWindow;

// A top-level window. Left, Top, Width and Height are its outer frame, title
// bar and borders included, as the window manager draws it (the client area
// itself on a display without one); the client area lies inside the frame,
// below the menu bar. A close request asks OnCloseQuery;
// the main window's accepted close ends the program, any other window only
// hides.
class TForm : public TWinControl {
public:
    explicit TForm(Component* owner);
    ~TForm() override;

    static const ClassInfo& staticClassInfo();
    const ClassInfo& classInfo() const override;

    TWinControl* activeControl() const { return m_activeControl; }
    void setActiveControl(TWinControl* control);
    SetMask borderIcons() const { return m_borderIcons; }
    void setBorderIcons(SetMask icons);
    FormBorderStyle borderStyle() const { return m_borderStyle; }
    void setBorderStyle(FormBorderStyle style);
    const std::string& caption() const { return m_caption; }
    void setCaption(const std::string& caption);
    int clientWidth() const override;
    void setClientWidth(int width);
    int clientHeight() const override;
    bool alignsControls() const override;
    void setClientHeight(int height);
    std::int32_t color() const { return m_color; }
    void setColor(std::int32_t color);
    TIcon& icon() { return m_icon; }
    TMainMenu* menu() const { return m_menu; }
    void setMenu(TMainMenu* menu);
    bool oldCreateOrder() const { return m_oldCreateOrder; }
    void setOldCreateOrder(bool old) { m_oldCreateOrder = old; }
    Position position() const { return m_position; }
    void setPosition(Position position) { m_position = position; }
    WindowState windowState() const;
    void setWindowState(WindowState state);
    TMenuItem* windowMenu() const { return m_windowMenu; }
    void setWindowMenu(TMenuItem* item) { m_windowMenu = item; }
    int pixelsPerInch() const;
    void setPixelsPerInch(int ppi) { m_pixelsPerInch = ppi; }
    // The pixel height of the text "0" in the window's font: the recorded
    // height while the font is the one it was recorded with.
    int textHeight() const;
    void setTextHeight(int height);

    // Which pair of sizes the window keeps: its client area (dialogs) or its
    // outer size. Whichever was set last.
    bool isClientSizeStored() const { return m_geometry.keepsClientSize(); }
    bool isOuterSizeStored() const { return !m_geometry.keepsClientSize(); }

    // The owner of the window's place and size, its state and its frame.
    const WindowGeometry& geometry() const { return m_geometry; }

    // The screen that centred windows and boxes go to: the one the main
    // window is on, else the primary one.
    static QScreen* mainWindowScreen();

    EventBinding onCloseQuery;
    EventBinding onCreate;
    EventBinding onDockDrop;

    void setVisible(bool visible) override;
    void setBounds(int left, int top, int width, int height) override;
    void show();
    void hide();
    // Brings the window to the front and gives it the keyboard focus.
    void bringToFront();
    // Asks the window to close, as its close box does.
    void close();
    // Runs OnCloseQuery; true when the window may close.
    bool closeQuery();

    // This window's handler of that name and event shape, bound to the
    // window; none when its table has no such handler.
    EventBinding handlerNamed(std::string_view name, EventSignature signature = EventSignature::Notify);

    // Fired by the application once the window has been constructed.
    void doCreate();
    // Runs once before the application destroys the window: hides it.
    virtual void beforeDestruction();

    // True for a memo of the window whose text, read from a stream, the
    // window empties at once: that text is checked, not kept.
    virtual bool dropsReadText(const TMemo&) const { return false; }

    QWidget* clientWidget() const override;
    std::vector<Component*> streamChildren(const Component& root) const override;
    void loaded() override;

    // Keys the window handles itself: Enter presses the focused or the
    // default button, Escape the cancel button. Returns whether it did.
    bool handleDialogKey(int key);

protected:
    void applyBounds() override;

private:
    friend class FormWindow;
    // The window system reports the window's client area, its state and,
    // once the window manager framed it, its frame.
    void windowReported(const Rect& client, const ShowState& state, const std::optional<FrameExtents>& frame);
    FrameExtents frame() const { return m_geometry.extents(); }
    bool showsOtherFrame() const;
    Rect outerRect() const;
    // Gives the window its normal frame, unless the window manager shows it
    // in another state, and mirrors the figures.
    void pushNormalFrame();
    void placeAtFirstShowing();
    void keepWithMainWindow();
    void applyWindowFlags();
    void applyIcon();
    void showInState();
    void focusActiveControl();

    FormWindow* m_window = nullptr;
    TWinControl* m_activeControl = nullptr;
    SetMask m_borderIcons;
    FormBorderStyle m_borderStyle = bsSizeable;
    std::string m_caption;
    std::int32_t m_color;
    TIcon m_icon;
    TMainMenu* m_menu = nullptr;
    bool m_oldCreateOrder = false;
    Position m_position = poDesigned;
    TMenuItem* m_windowMenu = nullptr;
    int m_pixelsPerInch = 0;
    int m_textHeight = 0;
    TFont m_textHeightFont;
    WindowGeometry m_geometry;
    bool m_shownOnce = false;
    bool m_syncing = false;
};

} // namespace velmora::platform
