#include "platform/widgets/qt/FormWindow.h"

#include "platform/widgets/EventGuard.h"
#include "platform/widgets/TForm.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QVBoxLayout>
#include <QThread>
#include <QWindow>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <vector>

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

xcb_atom_t atom(xcb_connection_t* connection, const char* name)
{
    xcb_intern_atom_reply_t* reply =
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr);
    xcb_atom_t value = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return value;
}

// A connection of the program's own to the X display Qt runs on, for reading
// the window manager's properties: a reply awaited on Qt's own connection
// would take the events meant for Qt's reader off it. None elsewhere.
xcb_connection_t* stateConnection()
{
    static xcb_connection_t* const connection = []() -> xcb_connection_t* {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            return nullptr;
        xcb_connection_t* c = xcb_connect(nullptr, nullptr);
        if (xcb_connection_has_error(c)) {
            xcb_disconnect(c);
            return nullptr;
        }
        return c;
    }();
    return connection;
}

// The atoms held by PROPERTY of WINDOW.
std::vector<xcb_atom_t> atomList(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t property)
{
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, window, property, XCB_ATOM_ATOM, 0, 4096), nullptr);
    std::vector<xcb_atom_t> atoms;
    if (reply && reply->format == 32) {
        auto* values = static_cast<xcb_atom_t*>(xcb_get_property_value(reply));
        atoms.assign(values, values + xcb_get_property_value_length(reply) / 4);
    }
    std::free(reply);
    return atoms;
}

// The states the window manager lists on WINDOW (_NET_WM_STATE).
std::vector<xcb_atom_t> netWmState(xcb_connection_t* connection, xcb_window_t window)
{
    static const xcb_atom_t property = atom(connection, "_NET_WM_STATE");
    return atomList(connection, window, property);
}

// Whether the window manager lists WANTED among what it supports.
bool supported(xcb_connection_t* connection, xcb_window_t root, xcb_atom_t wanted)
{
    static const xcb_atom_t property = atom(connection, "_NET_SUPPORTED");
    const std::vector<xcb_atom_t> atoms = atomList(connection, root, property);
    return std::find(atoms.begin(), atoms.end(), wanted) != atoms.end();
}

// The extents the window manager set on WINDOW, if it did.
std::optional<FrameExtents> frameExtentsOf(xcb_connection_t* connection, xcb_window_t window)
{
    static const xcb_atom_t property = atom(connection, "_NET_FRAME_EXTENTS");
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, window, property, XCB_ATOM_CARDINAL, 0, 4), nullptr);
    std::optional<FrameExtents> extents;
    if (reply && reply->format == 32 && xcb_get_property_value_length(reply) == 16) {
        auto* v = static_cast<std::uint32_t*>(xcb_get_property_value(reply));
        extents = FrameExtents{static_cast<int>(v[0]), static_cast<int>(v[2]), static_cast<int>(v[1]),
                               static_cast<int>(v[3])};
    }
    std::free(reply);
    return extents;
}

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
        reportGeometry();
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

FrameExtents FormWindow::lastFrame() { return s_lastFrame; }

std::optional<FrameExtents> FormWindow::askFrameExtents()
{
    xcb_connection_t* connection = stateConnection();
    if (!connection)
        return std::nullopt;
    xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    static const xcb_atom_t request = atom(connection, "_NET_REQUEST_FRAME_EXTENTS");
    if (!screen || !supported(connection, screen->root, request))
        return std::nullopt;
    const auto window = static_cast<xcb_window_t>(winId());
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = request;
    xcb_send_event(connection, 0, screen->root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&message));
    xcb_flush(connection);
    // The window manager answers by setting the property; a busy one is
    // given a moment, no more.
    for (int tries = 0; tries < 50; ++tries) {
        if (std::optional<FrameExtents> extents = frameExtentsOf(connection, window))
            return extents;
        QThread::msleep(4);
    }
    return std::nullopt;
}

ShowState FormWindow::showState() const
{
    ShowState state;
    // Qt knows no window maximised one way only, and learns a state change
    // after the move that comes with it: on X the window manager's own
    // record is read.
    if (xcb_connection_t* connection = stateConnection(); connection && windowHandle()) {
        static const xcb_atom_t hidden = atom(connection, "_NET_WM_STATE_HIDDEN");
        static const xcb_atom_t horz = atom(connection, "_NET_WM_STATE_MAXIMIZED_HORZ");
        static const xcb_atom_t vert = atom(connection, "_NET_WM_STATE_MAXIMIZED_VERT");
        static const xcb_atom_t full = atom(connection, "_NET_WM_STATE_FULLSCREEN");
        for (xcb_atom_t a : netWmState(connection, static_cast<xcb_window_t>(winId()))) {
            state.minimized |= a == hidden;
            state.maximizedHorz |= a == horz;
            state.maximizedVert |= a == vert;
            state.fullScreen |= a == full;
        }
        state.minimized |= bool(windowState() & Qt::WindowMinimized);
        return state;
    }
    Qt::WindowStates qt = windowState();
    state.minimized = qt & Qt::WindowMinimized;
    state.maximizedHorz = state.maximizedVert = bool(qt & Qt::WindowMaximized);
    state.fullScreen = qt & Qt::WindowFullScreen;
    return state;
}

void FormWindow::reportGeometry()
{
    if (!isVisible())
        return;
    const ShowState state = showState();
    std::optional<FrameExtents> frame;
    // The frame is read while the window is on the screen. On X it is read
    // from the window manager's record at once, as the state is: the two
    // then tell of one moment (the window manager changes both on its way
    // from one state to another), where Qt's copy of the frame may be older.
    if (QWindow* handle = windowHandle(); handle && handle->isExposed()) {
        if (xcb_connection_t* connection = stateConnection())
            frame = frameExtentsOf(connection, static_cast<xcb_window_t>(winId()));
        if (!frame) {
            QMargins margins = handle->frameMargins();
            frame = FrameExtents{margins.left(), margins.top(), margins.right(), margins.bottom()};
        }
        if (state.normal())
            s_lastFrame = *frame;
    }
    const QRect g = geometry();
    m_form.windowReported({g.x(), g.y(), g.width(), g.height()}, state, frame);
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
