#include "platform/widgets/qt/FormWindow.h"

#include "platform/widgets/EventGuard.h"
#include "platform/widgets/TForm.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QVBoxLayout>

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

} // namespace

FormWindow::FormWindow(TForm& form) : m_form(form), m_layout(new QVBoxLayout(this)), m_client(new ClientArea(form, this))
{
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    m_layout->addWidget(m_client);
    m_client->setAutoFillBackground(true);
    setAutoFillBackground(true);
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

QSize FormWindow::frameExtra() const
{
    if (!isVisible())
        return {0, 0};
    QRect outer = frameGeometry();
    return {outer.width() - width(), outer.height() - height()};
}

void FormWindow::closeEvent(QCloseEvent* event)
{
    // The form decides: the main window may end the program, others hide.
    event->ignore();
    runGuarded([this] { m_form.close(); });
}

void FormWindow::moveEvent(QMoveEvent*) { m_form.widgetMoved(); }

void FormWindow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_form.widgetMoved();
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
        m_form.widgetMoved();
}

} // namespace velmora::platform
