#pragma once

#include <optional>

#include "platform/model/WindowGeometry.h"

#include <QTimer>
#include <QWidget>

class QVBoxLayout;

namespace velmora::platform {

class TForm;

// The Qt window behind a TForm: the menu bar on top, the client area below,
// where the controls sit at their own bounds. It reports moves, resizes and
// close requests back to its form, and learns the frame that the window
// manager draws around it.
class FormWindow : public QWidget {
public:
    explicit FormWindow(TForm& form);

    QWidget* client() const { return m_client; }
    void setMenuBar(QWidget* bar);
    QWidget* menuBar() const { return m_menuBar; }
    // The height the menu bar takes above the client area.
    int menuBarHeight() const;

    // The frame last learned on any window of the program in its normal
    // state: the guess for a window never framed yet (one window manager
    // draws them all).
    static FrameExtents lastFrame();
    // The frame the window manager will draw round this window, asked of it
    // before the window is first mapped; none where it cannot tell.
    std::optional<FrameExtents> askFrameExtents();
    // Tells the form where the window is now, how the window manager shows
    // it, and the frame round it once the window manager has framed it.
    void reportGeometry();
    // How the window manager shows the window now.
    ShowState showState() const;

protected:
    void closeEvent(QCloseEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    TForm& m_form;
    QVBoxLayout* m_layout;
    QWidget* m_client;
    QWidget* m_menuBar = nullptr;
    // The window manager frames a window some time after it is mapped, and
    // says so only through a property that Qt reports no event for: the
    // frame is looked at for a while after each showing.
    QTimer m_frameWatch;
    int m_frameWatchTicks = 0;
};

} // namespace velmora::platform
