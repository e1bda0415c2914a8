#include "platform/widgets/TApplication.h"

#include "platform/base/Error.h"
#include "platform/model/ShortCut.h"
#include "platform/widgets/EventGuard.h"
#include "platform/widgets/MessageBoxes.h"
#include "platform/widgets/TForm.h"
#include "platform/widgets/TMainMenu.h"
#include "platform/widgets/TMenuItem.h"
#include "platform/widgets/qt/EventRouter.h"
#include "platform/widgets/qt/FontSubstitutes.h"
#include "platform/widgets/qt/FrenchQtTexts.h"
#include "platform/widgets/qt/ProgressBox.h"
#include "platform/widgets/qt/QtConvert.h"
#include "platform/widgets/qt/ShortCutKeys.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QFont>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSessionManager>
#include <QSocketNotifier>
#include <QTimer>
#include <QWidget>

#include <xcb/xcb.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <new>
#include <unistd.h>

namespace velmora::platform {

namespace {
TApplication* s_instance = nullptr;
} // namespace

namespace {

// The self-pipe of the end signals: the handler only writes a byte into it,
// which wakes the message loop.
int s_signalPipe[2] = {-1, -1};

void onEndSignal(int)
{
    const int saved = errno;
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(s_signalPipe[1], &byte, 1);
    errno = saved;
}

QtMessageHandler s_qtMessages = nullptr;

// Whether the program's X display is gone. Qt says so in a warning and then
// ends the process itself, so the check runs as the warning is told.
bool displayLost()
{
    auto* x11 = qApp ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    return connection && xcb_connection_has_error(connection);
}

} // namespace

// Turns the end signals, a lost display and the destruction of the main
// window into the unasked end.
class TApplication::EndWatch : public QAbstractNativeEventFilter {
public:
    explicit EndWatch(TApplication& app) : m_app(app)
    {
        if (s_signalPipe[0] < 0 && ::pipe2(s_signalPipe, O_CLOEXEC | O_NONBLOCK) != 0)
            s_signalPipe[0] = s_signalPipe[1] = -1;
        if (s_signalPipe[0] >= 0) {
            m_notifier = std::make_unique<QSocketNotifier>(s_signalPipe[0], QSocketNotifier::Read);
            QObject::connect(m_notifier.get(), &QSocketNotifier::activated, m_notifier.get(), [this] {
                char bytes[16];
                while (::read(s_signalPipe[0], bytes, sizeof bytes) > 0) {
                }
                m_app.endUnasked();
            });
            struct sigaction action {};
            action.sa_handler = &onEndSignal;
            sigemptyset(&action.sa_mask);
            action.sa_flags = SA_RESTART;
            ::sigaction(SIGTERM, &action, nullptr);
            ::sigaction(SIGHUP, &action, nullptr);
        }
        qApp->installNativeEventFilter(this);
        s_qtMessages = qInstallMessageHandler(&EndWatch::onQtMessage);
    }

    ~EndWatch() override
    {
        qInstallMessageHandler(s_qtMessages);
        qApp->removeNativeEventFilter(this);
        ::signal(SIGTERM, SIG_DFL);
        ::signal(SIGHUP, SIG_DFL);
    }

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override
    {
        if (type != "xcb_generic_event_t")
            return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if ((event->response_type & 0x7f) != XCB_DESTROY_NOTIFY)
            return false;
        const auto* destroyed = static_cast<const xcb_destroy_notify_event_t*>(message);
        TForm* main = m_app.mainForm();
        QWidget* window = main ? main->widget() : nullptr;
        // Another program destroyed the main window (the window system's
        // handle still stands in the widget, which did not destroy it).
        if (window && window->internalWinId() == destroyed->window)
            QTimer::singleShot(0, qApp, [this] { m_app.endUnasked(); });
        return false;
    }

private:
    static void onQtMessage(QtMsgType type, const QMessageLogContext& context, const QString& text)
    {
        if (s_qtMessages)
            s_qtMessages(type, context, text);
        else
            std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
        TApplication* app = TApplication::instance();
        if (app && (type == QtWarningMsg || type == QtCriticalMsg || type == QtFatalMsg) && displayLost())
            app->endWithoutDisplay();
    }

    TApplication& m_app;
    std::unique_ptr<QSocketNotifier> m_notifier;
};

TApplication::TApplication(int& argc, char** argv)
    : m_qtApplication(std::make_unique<QApplication>(argc, argv)), m_qtTexts(std::make_unique<FrenchQtTexts>()),
      m_router(std::make_unique<EventRouter>(*this))
{
    s_instance = this;
    installFontSubstitutes();
    qApp->installEventFilter(m_router.get());
    // Ending the desktop session asks the main window, as its close box does;
    // a refusal cancels the session's end.
    QObject::connect(qApp, &QGuiApplication::commitDataRequest, m_router.get(), [this](QSessionManager& manager) {
        TForm* main = mainForm();
        if (!main || m_terminated)
            return;
        // A close request that fails (a save after Yes that cannot be
        // written) keeps the session, so nothing unsaved is lost.
        bool mayEnd = false;
        runGuarded([&] { mayEnd = main->closeQuery(); });
        if (!mayEnd)
            manager.cancel();
        else
            terminate();
    });
}

TApplication::~TApplication()
{
    m_endWatch.reset();
    destroyForms();
    qApp->removeEventFilter(m_router.get());
    if (s_instance == this)
        s_instance = nullptr;
}

TApplication* TApplication::instance() { return s_instance; }

void TApplication::setTitle(const std::string& title)
{
    // NOTE: not Qt's application display name, which X11 appends to every
    // window title; the title names the program to the desktop instead.
    m_title = title;
    QCoreApplication::setApplicationName(toQString(title));
}

void TApplication::addForm(TForm* form)
{
    m_forms.push_back(form);
    form->doCreate();
}

int TApplication::run()
{
    if (TForm* main = mainForm())
        main->show();
    if (m_terminated)
        return 0;
    return QApplication::exec();
}

void TApplication::terminate()
{
    m_terminated = true;
    // NOTE: not QApplication::quit(), which first sends every window a close
    // event: the main window's would run the close request, and ask its
    // question, a second time. The close request has already been answered.
    QCoreApplication::exit(0);
}

void TApplication::runUntil(const std::function<bool()>& done, Input input)
{
    QEventLoop::ProcessEventsFlags flags = QEventLoop::WaitForMoreEvents;
    if (input == Input::HeldBack)
        flags |= QEventLoop::ExcludeUserInputEvents;
    while (!done())
        QCoreApplication::processEvents(flags);
}

void TApplication::whenRunning(std::function<void()> step)
{
    QTimer::singleShot(0, qApp, [step = std::move(step)] { runGuarded(step); });
}

void TApplication::setUnaskedEnd(std::function<void()> handler)
{
    m_unaskedEnd = std::move(handler);
    if (!m_endWatch)
        m_endWatch = std::make_unique<EndWatch>(*this);
}

void TApplication::endUnasked()
{
    if (m_endingUnasked || m_terminated)
        return;
    m_endingUnasked = true;
    if (m_unaskedEnd)
        runGuarded(m_unaskedEnd);
    terminate();
}

void TApplication::endWithoutDisplay()
{
    // Qt ends the process once this returns; nothing here may ask or show.
    static bool ending = false;
    if (ending)
        std::_Exit(0);
    ending = true;
    m_endingUnasked = true;
    m_terminated = true;
    try {
        if (m_unaskedEnd)
            m_unaskedEnd();
        destroyForms();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "velmora: %s\n", e.what());
    }
    std::fflush(nullptr);
    std::_Exit(0);
}

void TApplication::destroyForms()
{
    while (!m_forms.empty()) {
        TForm* form = m_forms.back();
        form->beforeDestruction();
        m_forms.pop_back();
        delete form;
    }
}

void TApplication::deliverPostedEvents() { QCoreApplication::sendPostedEvents(); }

BusyState::BusyState(Shown) : m_shown(qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr)
{
    if (m_shown)
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
}

BusyState::~BusyState()
{
    if (m_shown)
        QGuiApplication::restoreOverrideCursor();
}

BusyState TApplication::busy() { return BusyState(BusyState::Shown{}); }

std::unique_ptr<Progress> TApplication::showProgress(const std::string& text)
{
    return std::make_unique<ProgressBox>(toQString(m_title), QString::fromStdString(text));
}

void TApplication::repaintWindows() { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); }

SettingsWatch::SettingsWatch(const std::shared_ptr<Handlers>& handlers, std::function<void()> handler)
    : m_handlers(handlers), m_entry(handlers->insert(handlers->end(), std::move(handler)))
{
}

SettingsWatch::~SettingsWatch()
{
    if (std::shared_ptr<Handlers> handlers = m_handlers.lock())
        handlers->erase(m_entry);
}

std::unique_ptr<SettingsWatch> TApplication::watchSettings(std::function<void()> handler)
{
    return std::unique_ptr<SettingsWatch>(new SettingsWatch(m_settingsHandlers, std::move(handler)));
}

void TApplication::announceSettingsChange()
{
    // A handler may end its own watch; the next entry is taken first.
    for (auto entry = m_settingsHandlers->begin(); entry != m_settingsHandlers->end();) {
        auto next = std::next(entry);
        runGuarded(*entry);
        entry = next;
    }
}

TForm* TApplication::formWhoseMenuTakesKeys() const
{
    TForm* main = mainForm();
    if (!main || !main->menu() || !main->enabled() || QApplication::activeModalWidget())
        return nullptr;
    return main;
}

TMenuItem* TApplication::shortCutEntry(const QKeyEvent& event) const
{
    TForm* main = formWhoseMenuTakesKeys();
    return main ? main->menu()->findShortCut(shortCutOf(event)) : nullptr;
}

TMenuItem* TApplication::accessKeyEntry(const QKeyEvent& event, const QWidget& receiver) const
{
    TForm* main = formWhoseMenuTakesKeys();
    if (!main)
        return nullptr;
    const bool inMain = receiver.window() == main->widget();
    // F10 opens the menu bar at its first entry, as on every desktop; in a
    // window of the program that has none (find, replace, go to line), the
    // main window's, while that is shown. A menu that is open keeps the key.
    if (event.key() == Qt::Key_F10 && (event.modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        if (!inMain && (!main->widget()->isVisible() || receiver.window()->windowType() == Qt::Popup))
            return nullptr;
        for (TMenuItem* item : main->menu()->items()) {
            if (item->visible() && item->enabled())
                return item;
        }
        return nullptr;
    }
    if (!inMain || event.modifiers() != Qt::AltModifier)
        return nullptr;
    int key = event.key();
    bool letter = key >= Qt::Key_A && key <= Qt::Key_Z;
    bool digit = key >= Qt::Key_0 && key <= Qt::Key_9;
    if (!letter && !digit)
        return nullptr;
    return main->menu()->findAccessKey(static_cast<char>(key));
}

} // namespace velmora::platform
