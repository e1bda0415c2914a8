#include "platform/widgets/qt/EventRouter.h"

#include "platform/widgets/EventGuard.h"
#include "platform/widgets/TApplication.h"
#include "platform/widgets/TForm.h"
#include "platform/widgets/TMainMenu.h"
#include "platform/widgets/TMenuItem.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QWidget>

namespace velmora::platform {

bool EventRouter::eventFilter(QObject* watched, QEvent* event)
{
    // The application passes the announcement on to every widget; the
    // watches hear it once, when it reaches the application itself.
    if (event->type() == QEvent::LocaleChange && watched == QCoreApplication::instance())
        m_app.announceSettingsChange();
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride)
        return QObject::eventFilter(watched, event);
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget)
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    if (event->type() == QEvent::KeyPress && typesWithAlt(*key, *widget))
        return true;
    const bool ours = belongsToForm(widget);
    TMenuItem* entry = ours ? m_app.shortCutEntry(*key) : nullptr;
    TMenuItem* drop = entry ? nullptr : m_app.accessKeyEntry(*key, *widget);
    if (!entry && !drop)
        return false;
    // Claiming the shortcut override keeps the key from any widget's own
    // shortcut (the menu bar's alternating access keys among them); the key
    // press that follows is handled here.
    event->accept();
    if (event->type() == QEvent::ShortcutOverride)
        return true;
    // NOTE: the key is spent here whatever the command does. Qt offers an
    // unaccepted key press to each parent of the focused widget in turn, and
    // this filter sees every offer: a command that failed would otherwise
    // run again for each of them.
    runGuarded([&] {
        if (drop) {
            m_app.mainForm()->bringToFront();
            m_app.mainForm()->menu()->openEntry(drop);
        } else if (entry->enabled())
            entry->click();
    });
    return true;
}

// Alt and a key that is no access letter or shortcut of anything reach a
// text field as a plain character; Alt never types (AltGr, which types the
// third level of a key, is no Alt).
bool EventRouter::typesWithAlt(const QKeyEvent& key, const QWidget& receiver)
{
    const Qt::KeyboardModifiers mods = key.modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier);
    return mods == Qt::AltModifier && !key.text().isEmpty() && key.text().at(0).isPrint() &&
           qobject_cast<const QLineEdit*>(&receiver);
}

bool EventRouter::belongsToForm(QWidget* widget) const
{
    QWidget* window = widget->window();
    for (TForm* form : m_app.forms()) {
        if (form->widget() == window)
            return true;
    }
    return false;
}

} // namespace velmora::platform
