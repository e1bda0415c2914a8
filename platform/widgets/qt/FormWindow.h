#pragma once

#include <QWidget>

class QVBoxLayout;

namespace velmora::platform {

class TForm;

// The Qt window behind a TForm: the menu bar on top, the client area below,
// where the controls sit at their own bounds. It reports moves, resizes and
// close requests back to its form.
class FormWindow : public QWidget {
public:
    explicit FormWindow(TForm& form);

    QWidget* client() const { return m_client; }
    void setMenuBar(QWidget* bar);
    QWidget* menuBar() const { return m_menuBar; }
    // The height the menu bar takes above the client area.
    int menuBarHeight() const;
    // The size the window manager adds around the window: known once shown.
    QSize frameExtra() const;

protected:
    void closeEvent(QCloseEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    TForm& m_form;
    QVBoxLayout* m_layout;
    QWidget* m_client;
    QWidget* m_menuBar = nullptr;
};

} // namespace velmora::platform
