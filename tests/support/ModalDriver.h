#pragma once

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <functional>

// Driving the modal windows a command opens, as a person at the screen
// would: a modal window blocks the command until it is answered, so the
// test answers it from the event loop the window runs.
namespace velmora::test {

// While it lives, hands the active modal window, whenever there is one, to
// `look` every `intervalMs` milliseconds of the event loop.
class ModalWatch {
public:
    ModalWatch(int intervalMs, std::function<void(QWidget&)> look) : m_look(std::move(look))
    {
        m_poll.setInterval(intervalMs);
        QObject::connect(&m_poll, &QTimer::timeout, [this] {
            if (QWidget* modal = QApplication::activeModalWidget())
                m_look(*modal);
        });
        m_poll.start();
    }

private:
    std::function<void(QWidget&)> m_look;
    QTimer m_poll;
};

// Drives the modal dialog that `run` opens: once a modal widget of type D is
// up, `drive` gets it (and should close it). A dialog that never shows up, or
// a further modal box that `drive` did not expect, is closed after a few
// seconds so that the test fails instead of hanging. Returns whether `drive`
// ran.
template <class D, class Run>
bool driveModal(Run&& run, const std::function<void(D&)>& drive)
{
    bool driven = false;
    const ModalWatch watch(10, [&](QWidget& modal) {
        if (auto* dialog = qobject_cast<D*>(&modal); dialog && !driven) {
            driven = true;
            drive(*dialog);
        }
    });
    QTimer watchdog;
    watchdog.setSingleShot(true);
    QObject::connect(&watchdog, &QTimer::timeout, [] {
        while (QWidget* modal = QApplication::activeModalWidget())
            modal->close();
    });
    watchdog.start(5000);
    run();
    return driven && watchdog.isActive();
}

} // namespace velmora::test
