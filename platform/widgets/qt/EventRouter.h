#pragma once

#include <QObject>

class QKeyEvent;
class QWidget;

namespace velmora::platform {

class TApplication;

// Sees every event of the program before its receiver does: a key press
// before the focused widget, which goes to the main window's menu when it
// is an entry's shortcut or access key, and the announcement of new
// regional settings, which it passes to the application's watches.
class EventRouter : public QObject {
public:
    explicit EventRouter(TApplication& app) : m_app(app) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    static bool typesWithAlt(const QKeyEvent& key, const QWidget& receiver);
    bool belongsToForm(QWidget* widget) const;

    TApplication& m_app;
};

} // namespace velmora::platform
