/*
 * Runs a modeless find or replace window on behalf of a component that outlives each showing of
 * it. execute() creates the window at first need, fills it from the stored texts and options,
 * places it and shows it. From then on control comes back through two callbacks: a pressed button
 * copies the window's state into the component, and closing records the position for the next
 * opening. The window is hidden and reused between openings.
 */
#include "platform/widgets/TFindDialog.h"

#include "platform/model/ClassInfo.h"
#include "platform/widgets/qt/FindReplaceWindow.h"
#include "platform/widgets/qt/QtConvert.h"
#include "platform/widgets/TControl.h"

#include <QApplication>
#include <QPointer>
#include <QScreen>

namespace velmora::platform {

namespace {

constexpr std::size_t maxTextLength = 255;

// Counts the bytes of the std::string: of 300 the first 255 stay, and shorter or empty text passes
// unchanged.
std::string cut(const std::string& text) { return text.substr(0, std::min(text.size(), maxTextLength)); }

// The screen the window opens on: that of the program's active window, else
// of any of its visible windows, else the primary one.
QScreen* targetScreen()
{
    if (QWidget* active = QApplication::activeWindow())
        return active->screen();
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->isVisible())
            return w->screen();
    }
    return QGuiApplication::primaryScreen();
}

} // namespace

class TFindDialog::QtSide {
public:
    // Becomes null by itself when Qt deletes the window together with its parent; the next
    // execute() then builds a new one, and the destructor has nothing left to delete.
    QPointer<FindReplaceWindow> window;
};

TFindDialog::TFindDialog(Component* owner) : TFindDialog(owner, Kind::Find) {}

TFindDialog::TFindDialog(Component* owner, Kind kind) : Component(owner), m_kind(kind), m_qt(new QtSide) {}

TFindDialog::~TFindDialog()
{
    // Both callbacks capture this component, so they are emptied first: nothing the window does
    // while it is being deleted can call back into it.
    if (FindReplaceWindow* window = m_qt->window) {
        window->setOnAction({});
        window->setOnClosed({});
        delete window;
    }
    delete m_qt;
}

void TFindDialog::setFindText(const std::string& text) { m_findText = cut(text); }

void TFindDialog::storeReplaceText(const std::string& text) { m_replaceText = cut(text); }

bool TFindDialog::isOpen() const { return m_qt->window && m_qt->window->isVisible(); }

QWidget* TFindDialog::dialogWindow() const { return m_qt->window; }

bool TFindDialog::execute()
{
    if (!m_qt->window)
        createWindow();
    FindReplaceWindow* window = m_qt->window;
    if (!window->isVisible()) {
        FindReplaceWindow::State state;
        state.findText = toQString(m_findText);
        state.replaceText = toQString(m_replaceText);
        state.down = inSet(m_options, frDown);
        state.matchCase = inSet(m_options, frMatchCase);
        state.wholeWord = inSet(m_options, frWholeWord);
        FindReplaceWindow::Choices choices;
        choices.showMatchCase = !inSet(m_options, frHideMatchCase);
        choices.showWholeWord = !inSet(m_options, frHideWholeWord);
        choices.showDirection = !inSet(m_options, frHideUpDown);
        choices.enableMatchCase = !inSet(m_options, frDisableMatchCase);
        choices.enableWholeWord = !inSet(m_options, frDisableWholeWord);
        choices.enableDirection = !inSet(m_options, frDisableUpDown);
        // The state goes in before placeWindow, which measures the window to centre it, and before
        // show, so the window never appears with old contents.
        window->setState(state, choices);
        placeWindow();
        window->show();
    }
    window->raise();
    window->activateWindow();
    return true;
}

void TFindDialog::closeDialog()
{
    if (m_qt->window)
        m_qt->window->hide();
}

void TFindDialog::createWindow()
{
    // The window stays above the window that owns the component.
    QWidget* parent = nullptr;
    // The parent is picked once, when the window is created. An owner that is no control, or has
    // no widget yet, leaves the window without one.
    if (auto* control = dynamic_cast<TControl*>(owner()); control && control->widget())
        parent = control->widget()->window();
    auto* window = new FindReplaceWindow(
        m_kind == Kind::Replace ? FindReplaceWindow::Kind::Replace : FindReplaceWindow::Kind::Find, parent);
    window->setObjectName(toQString(name()));
    window->setOnAction([this](FindReplaceWindow::Action action) {
        switch (action) {
        case FindReplaceWindow::Action::FindNext: buttonPressed(frFindNext); break;
        case FindReplaceWindow::Action::Replace: buttonPressed(frReplace); break;
        case FindReplaceWindow::Action::ReplaceAll: buttonPressed(frReplaceAll); break;
        }
    });
    // Once a position is recorded, placeWindow uses it and no longer centres the window.
    window->setOnClosed([this](QPoint position) {
        m_placed = true;
        m_windowLeft = position.x();
        m_windowTop = position.y();
    });
    m_qt->window = window;
}

void TFindDialog::placeWindow()
{
    FindReplaceWindow* window = m_qt->window;
    if (m_placed) {
        window->move(m_windowLeft, m_windowTop);
        return;
    }
    // A window not yet shown may not have its final size, and the centring below depends on it.
    window->adjustSize();
    const QSize size = window->size();
    const QRect screen = targetScreen()->geometry();
    // On a 1920 by 1080 screen at 0,0 a window of 400 by 180 lands at x = 1520 / 2 = 760 and y =
    // 900 / 3 = 300. Adding the screen's origin keeps this right on a second monitor.
    window->move(screen.x() + (screen.width() - size.width()) / 2,
                 screen.y() + (screen.height() - size.height()) / 3);
}

void TFindDialog::buttonPressed(FindOption action)
{
    const FindReplaceWindow::State state = m_qt->window->state();
    setFindText(fromQString(state.findText));
    if (m_kind == Kind::Replace)
        storeReplaceText(fromQString(state.replaceText));
    // The replace window has no direction: its frDown stays as it was.
    SetMask rebuilt = m_options & ~setOf({frFindNext, frMatchCase, frWholeWord, frReplace, frReplaceAll});
    // The mask above drops the previous button's flag and the old check box flags; the hide and
    // disable flags are not in it and survive. In a find window, {frDown, frMatchCase, frFindNext}
    // with the direction now up, whole word ticked and match case cleared becomes {frWholeWord,
    // frFindNext}.
    if (m_kind == Kind::Find)
        rebuilt = (rebuilt & ~setOf({frDown})) | (state.down ? setOf({frDown}) : 0);
    if (state.matchCase)
        rebuilt |= setOf({frMatchCase});
    if (state.wholeWord)
        rebuilt |= setOf({frWholeWord});
    // Added last, so exactly one of the three button flags is set afterwards.
    m_options = rebuilt | setOf({action});
}

const ClassInfo& TFindDialog::staticClassInfo()
{
    // The default given for Options equals the initial value of m_options; change the two
    // together.
    static const ClassInfo info = [] {
        ClassInfo c;
        c.name = "TFindDialog";
        c.base = &Component::staticClassInfo();
        c.isComponent = true;
        c.create = [](Component* owner) { return new TFindDialog(owner); };
        // name       kind / accessors                                                          default          stored
        c.properties = extendProperties(c.base, {
            row::text("FindText", &TFindDialog::findText, &TFindDialog::setFindText),
            row::set( "Options",  findOptionType(), &TFindDialog::options, &TFindDialog::setOptions, setOf({frDown})),
        });
        c.customs = extendCustoms(c.base, {});
        return c;
    }();
    return info;
}

const ClassInfo& TFindDialog::classInfo() const { return staticClassInfo(); }

} // namespace velmora::platform
