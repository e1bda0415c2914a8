#pragma once

#include <QApplication>
#include <QEvent>
#include <QPushButton>
#include <QTimer>

namespace velmora::test {

// While it lives, presses the progress box's "Annuler" as soon as the box
// shows, as a person who changed their mind would.
class CancelsTheProgress : public QObject {
public:
    CancelsTheProgress() { qApp->installEventFilter(this); }
    ~CancelsTheProgress() override { qApp->removeEventFilter(this); }
    bool pressed = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show && watched->objectName() == QLatin1String("VelmoraProgress")) {
            auto* cancel = watched->findChild<QPushButton*>(QStringLiteral("VelmoraProgressCancel"));
            if (cancel && !pressed) {
                QTimer::singleShot(0, cancel, &QPushButton::click);
                pressed = true;
            }
        }
        return false;
    }
};

} // namespace velmora::test
