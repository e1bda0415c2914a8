#include "platform/widgets/qt/FormWindow.h"

#include "platform/widgets/EventGuard.h"
#include "platform/widgets/TForm.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QVBoxLayout>
#include <QWindow>

namespace velmora::platform {

namespace {

// The client area lays out its aligned controls whenever it changes size.
class ClientArea : public QWidget {
public:
    explicit ClientArea(TForm& form, QWidget* parent) : QWidget(parent), m_form(form) {}

protected:
    void resizeEvent(QResizeEvent*) override { m_form.realign(); }

private:
    TForm& m_form;
};

// The last frame learned on any window: the first guess for a window that
// was never framed yet.
FrameExtents s_lastFrame;

constexpr int frameWatchInterval = 20; // milliseconds
constexpr int frameWatchTicks = 100;   // two seconds after each showing

} // namespace

FormWindow::FormWindow(TForm& form)
    : m_form(form), m_layout(new QVBoxLayout(this)), m_client(new ClientArea(form, this))
{
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    m_layout->addWidget(m_client);
    m_client->setAutoFillBackground(true);
    setAutoFillBackground(true);
    m_frameWatch.setInterval(frameWatchInterval);
    QObject::connect(&m_frameWatch, &QTimer::timeout, this, [this] {
        if (++m_frameWatchTicks >= frameWatchTicks)
            m_frameWatch.stop();
        FrameExtents before = m_frame;
        if (learnFrame())
            m_form.frameChanged(before);
    });
}

void FormWindow::setMenuBar(QWidget* bar)
{
    if (m_menuBar == bar)
        return;
    if (m_menuBar) {
        m_layout->setMenuBar(nullptr);
        m_menuBar->hide();
        m_menuBar->setParent(nullptr);
    }
    m_menuBar = bar;
    if (bar) {
        bar->setParent(this);
        m_layout->setMenuBar(bar);
        bar->show();
    }
}

int FormWindow::menuBarHeight() const
{
    if (!m_menuBar)
        return 0;
    return m_menuBar->isVisible() && m_menuBar->height() > 0 ? m_menuBar->height()
                                                              : m_menuBar->sizeHint().height();
}

bool FormWindow::learnFrame()
{
    QWindow* handle = windowHandle();
    if (!handle || !isVisible() || !handle->isExposed())
        return false;
    QMargins margins = handle->frameMargins();
    FrameExtents frame{margins.left(), margins.top(), margins.right(), margins.bottom()};
    s_lastFrame = frame;
    m_frameLearned = true;
    if (frame == m_frame)
        return false;
    m_frame = frame;
    return true;
}

bool FormWindow::guessFrame()
{
    if (m_frameLearned || m_frame == s_lastFrame)
        return false;
    m_frame = s_lastFrame;
    return true;
}

void FormWindow::reportGeometry()
{
    FrameExtents before = m_frame;
    if (learnFrame())
        m_form.frameChanged(before);
    else
        m_form.widgetMoved();
}

void FormWindow::closeEvent(QCloseEvent* event)
{
    // The form decides: the main window may end the program, others hide.
    event->ignore();
    runGuarded([this] { m_form.close(); });
}

void FormWindow::moveEvent(QMoveEvent*) { reportGeometry(); }

void FormWindow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    reportGeometry();
}

void FormWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    m_frameWatchTicks = 0;
    m_frameWatch.start();
}

void FormWindow::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    m_frameWatch.stop();
}

void FormWindow::keyPressEvent(QKeyEvent* event)
{
    bool handled = false;
    runGuarded([&] { handled = m_form.handleDialogKey(event->key()); });
    if (handled)
        event->accept();
    else
        QWidget::keyPressEvent(event);
}

void FormWindow::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange)
        reportGeometry();
}

} // namespace velmora::platform
