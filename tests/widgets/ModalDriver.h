#pragma once

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <functional>

namespace velmora::test {

// Drives the modal dialog that `run` opens: once a modal widget of type D is
// up, `drive` gets it (and should close it). A dialog that never shows up, or
// a further modal box that `drive` did not expect, is closed after a few
// seconds so that the test fails instead of hanging. Returns whether `drive`
// ran.
template <class D, class Run>
bool driveModal(Run&& run, const std::function<void(D&)>& drive)
{
    bool driven = false;
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (auto* dialog = qobject_cast<D*>(QApplication::activeModalWidget()); dialog && !driven) {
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
    poll.start();
    watchdog.start(5000);
    run();
    return driven && watchdog.isActive();
}

} // namespace velmora::test
