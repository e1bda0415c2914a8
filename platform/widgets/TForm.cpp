#include "platform/widgets/TForm.h"

#include "platform/model/ClassInfo.h"
#include "platform/model/IdentTables.h"
#include "platform/model/WindowList.h"
#include "platform/widgets/qt/FormWindow.h"
#include "platform/widgets/qt/QtConvert.h"
#include "platform/widgets/TApplication.h"
#include "platform/widgets/DialogButton.h"
#include "platform/widgets/TMainMenu.h"
#include "platform/widgets/TMenuItem.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QLineEdit>
#include <QMenuBar>
#include <QPixmap>
#include <QScreen>
#include <QWindow>

#include <cmath>

namespace velmora::platform {

namespace {

Rect areaOf(const QScreen& screen)
{
    QRect area = screen.availableGeometry();
    return {area.x(), area.y(), area.width(), area.height()};
}

} // namespace

TForm::TForm(Component* owner)
    : TWinControl(owner), m_borderIcons(setOf({biSystemMenu, biMinimize, biMaximize})), m_color(colors::clBtnFace)
{
    TControl::setVisible(false);
    setParentFont(false);
    m_window = new FormWindow(*this);
    // Until the window is placed, no size it is given exceeds the primary
    // screen: a huge stored size allocates nothing.
    if (QScreen* screen = QGuiApplication::primaryScreen())
        m_geometry.setScreen(areaOf(*screen));
    m_geometry.setPlaceKnown(!QGuiApplication::platformName().startsWith(QLatin1String("wayland")));
    setWidget(m_window);
    m_icon.setOnChange([this] { applyIcon(); });
    applyWindowFlags();
    setColor(m_color);
    WindowList::instance().add(this);
}

TForm::~TForm()
{
    WindowList::instance().remove(this);
    // The window's widgets go first, all in one pass: taken out of the
    // window one by one, as each control's end would do, every one of them
    // would walk the window's focus chain, and a window of many controls
    // would take the square of their number to go. The controls find their
    // widgets gone.
    if (FormWindow* window = m_window) {
        window->hide();
        m_window = nullptr;
        delete window;
    }
    destroyComponents();
}

QWidget* TForm::clientWidget() const { return m_window ? m_window->client() : nullptr; }

void TForm::setActiveControl(TWinControl* control)
{
    m_activeControl = control;
    if (m_window && m_window->isVisible())
        focusActiveControl();
}

void TForm::focusActiveControl()
{
    if (m_activeControl && m_activeControl->widget())
        m_activeControl->widget()->setFocus(Qt::ActiveWindowFocusReason);
}

void TForm::setBorderIcons(SetMask icons)
{
    m_borderIcons = icons & setOf({biSystemMenu, biMinimize, biMaximize, biHelp});
    applyWindowFlags();
}

void TForm::setBorderStyle(FormBorderStyle style)
{
    m_borderStyle = style;
    applyWindowFlags();
    applyBounds();
}

void TForm::applyWindowFlags()
{
    if (!m_window)
        return;
    Qt::WindowFlags flags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;
    if (inSet(m_borderIcons, biSystemMenu))
        flags |= Qt::WindowSystemMenuHint;
    bool sizeable = m_borderStyle == bsSizeable || m_borderStyle == bsSizeToolWin;
    bool resizeBoxes = m_borderStyle == bsSizeable || m_borderStyle == bsSingle;
    if (resizeBoxes && inSet(m_borderIcons, biMinimize))
        flags |= Qt::WindowMinimizeButtonHint;
    if (resizeBoxes && sizeable && inSet(m_borderIcons, biMaximize))
        flags |= Qt::WindowMaximizeButtonHint;
    if (inSet(m_borderIcons, biHelp) && !(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)))
        flags |= Qt::WindowContextHelpButtonHint;
    if (m_borderStyle == bsToolWindow || m_borderStyle == bsSizeToolWin)
        flags |= Qt::Tool;
    bool wasVisible = m_window->isVisible();
    m_window->setWindowFlags(flags);
    if (wasVisible)
        m_window->show();
}

// A title bar shows a few hundred characters, and the window system refuses
// a title of megabytes (the window would never be shown): it is given the
// caption's start, and the caption itself stays whole.
constexpr std::size_t maxTitleLength = 4096;

void TForm::setCaption(const std::string& caption)
{
    m_caption = caption;
    if (m_window)
        m_window->setWindowTitle(toQString(std::string_view(caption).substr(0, maxTitleLength)));
}

// The figures are the normal frame; a shown window has the client area it
// has now, maximised, full screen or normal (the window manager may show a
// normal window at another frame than the one last given), and its aligned
// controls fill that.
bool TForm::showsClientArea() const { return m_window && m_window->isVisible(); }

int TForm::clientWidth() const
{
    if (showsClientArea())
        return m_window->client()->width();
    return clientOf(outerRect(), frame()).width;
}

int TForm::clientHeight() const
{
    if (showsClientArea())
        return m_window->client()->height();
    return std::max(0, clientOf(outerRect(), frame()).height - (m_window ? m_window->menuBarHeight() : 0));
}

void TForm::setClientWidth(int clientWidth)
{
    FrameExtents f = frame();
    setBounds(left(), top(), clientWidth + f.left + f.right, height());
    m_geometry.setKeepsClientSize(true);
}

void TForm::setClientHeight(int clientHeight)
{
    FrameExtents f = frame();
    int bar = m_window ? m_window->menuBarHeight() : 0;
    setBounds(left(), top(), width(), clientHeight + f.top + f.bottom + bar);
    m_geometry.setKeepsClientSize(true);
}

void TForm::setBounds(int left, int top, int width, int height)
{
    if (width != this->width() || height != this->height())
        m_geometry.setKeepsClientSize(false);
    TWinControl::setBounds(left, top, width, height);
}

Rect TForm::outerRect() const { return {left(), top(), width(), height()}; }

void TForm::applyBounds()
{
    if (m_syncing)
        return;
    m_geometry.setNormalFrame(outerRect());
    pushNormalFrame();
}

void TForm::pushNormalFrame()
{
    const Rect& normal = m_geometry.normalFrame();
    storeBounds(normal.left, normal.top, normal.width, normal.height);
    if (!m_window)
        return;
    // A maximised or full-screen window keeps its state; the normal frame
    // waits for the window's return to it.
    if (!m_window->isVisible() || m_geometry.shown().normal()) {
        m_syncing = true;
        // Qt places and sizes a window by its client area; the frame the
        // window manager adds goes round it, so that the outer frame lands
        // on the figures.
        const Rect client = m_geometry.normalClient();
        const QRect rect = toQRect(client.left, client.top, client.width, client.height);
        if (m_borderStyle == bsSizeable || m_borderStyle == bsSizeToolWin) {
            m_window->setMinimumSize(0, 0);
            m_window->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        } else {
            m_window->setFixedSize(rect.size());
        }
        m_window->setGeometry(rect);
        m_syncing = false;
    }
    realign();
}

void TForm::windowReported(const Rect& client, const ShowState& state, const std::optional<FrameExtents>& frame)
{
    if (m_syncing || !m_window)
        return;
    // The screen is the one the reported frame is on (the window's own idea
    // of its screen may lag behind a move); a window centred at this
    // showing keeps the screen it was centred on until its frame is known.
    if (state.normal() && !m_geometry.centring()) {
        QScreen* screen = QGuiApplication::screenAt(toQRect(client.left, client.top, client.width, client.height).center());
        if (!screen)
            screen = m_window->screen();
        if (screen)
            m_geometry.setScreen(areaOf(*screen));
    }
    const bool push = m_geometry.reported(client, state, frame);
    if (push) {
        pushNormalFrame();
        return;
    }
    const Rect& normal = m_geometry.normalFrame();
    storeBounds(normal.left, normal.top, normal.width, normal.height);
    realign();
}

void TForm::setColor(std::int32_t color)
{
    m_color = color;
    if (!m_window)
        return;
    QPalette palette = m_window->palette();
    palette.setColor(QPalette::Window, toQColor(color));
    m_window->setPalette(palette);
    m_window->client()->setPalette(palette);
}

void TForm::setMenu(TMainMenu* menu)
{
    m_menu = menu;
    if (m_window)
        m_window->setMenuBar(menu ? menu->menuBar() : nullptr);
    realign();
}

WindowState TForm::windowState() const { return m_geometry.state(); }

void TForm::setWindowState(WindowState state)
{
    m_geometry.setState(state);
    if (!m_window || isLoading() || !m_window->isVisible())
        return;
    showInState();
}

void TForm::showInState()
{
    switch (m_geometry.state()) {
    case wsNormal:
        m_window->showNormal();
        break;
    case wsMinimized:
        m_window->showMinimized();
        break;
    case wsMaximized:
        m_window->showMaximized();
        break;
    }
}

int TForm::pixelsPerInch() const
{
    if (m_pixelsPerInch > 0)
        return m_pixelsPerInch;
    QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? static_cast<int>(std::lround(screen->logicalDotsPerInchY())) : 96;
}

int TForm::textHeight() const
{
    if (m_textHeight > 0 && font() == m_textHeightFont)
        return m_textHeight;
    return QFontMetrics(toQFont(font())).height();
}

void TForm::setTextHeight(int height)
{
    m_textHeight = height;
    m_textHeightFont = font();
}

void TForm::applyIcon()
{
    if (!m_window)
        return;
    QImage image;
    if (!m_icon.empty())
        image.loadFromData(reinterpret_cast<const uchar*>(m_icon.data().data()),
                           static_cast<int>(m_icon.data().size()), "ICO");
    m_window->setWindowIcon(image.isNull() ? QIcon() : QIcon(QPixmap::fromImage(image)));
}

QScreen* TForm::mainWindowScreen()
{
    TApplication* app = TApplication::instance();
    TForm* main = app ? app->mainForm() : nullptr;
    if (main && main->m_shownOnce && main->m_window) {
        QRect frame = main->m_window->frameGeometry();
        if (!main->m_window->isVisible()) {
            const Rect& normal = main->m_geometry.normalFrame();
            frame = toQRect(normal.left, normal.top, normal.width, normal.height);
        }
        if (QScreen* screen = QGuiApplication::screenAt(frame.center()))
            return screen;
        if (QScreen* screen = main->m_window->screen())
            return screen;
    }
    return QGuiApplication::primaryScreen();
}

void TForm::placeAtFirstShowing()
{
    // A centred window is centred at its first showing and afterwards stays
    // where the person puts it. A stored place and size are kept unless no
    // person could reach the window there.
    const bool centred = m_position == poScreenCenter || m_position == poDesktopCenter;
    const bool fixedSize = m_borderStyle != bsSizeable && m_borderStyle != bsSizeToolWin;
    std::vector<Rect> screens;
    for (QScreen* screen : QGuiApplication::screens())
        screens.push_back(areaOf(*screen));
    if (centred) {
        if (QScreen* screen = mainWindowScreen())
            m_geometry.setScreen(areaOf(*screen));
        m_position = poDesigned;
    }
    m_geometry.placeAtFirstShowing(centred, fixedSize, screens);
    const Rect& placed = m_geometry.normalFrame();
    if (!centred) {
        QScreen* home = QGuiApplication::screenAt(
            toQRect(placed.left, placed.top, placed.width, placed.height).center());
        if (!home)
            home = QGuiApplication::primaryScreen();
        if (home)
            m_geometry.setScreen(areaOf(*home));
    }
    storeBounds(placed.left, placed.top, placed.width, placed.height);
}

void TForm::setVisible(bool visible)
{
    TControl::setVisible(visible);
    if (!m_window || isLoading())
        return;
    if (!visible) {
        m_geometry.hidden();
        m_window->hide();
        return;
    }
    const bool first = !m_shownOnce;
    keepWithMainWindow();
    if (first) {
        m_geometry.setNormalFrame(outerRect());
        // The frame is asked of the window manager before the window is
        // mapped: a window shown maximised at once is never framed in its
        // normal state, and the place the window manager restores it to is
        // the one given now.
        const std::optional<FrameExtents> asked = m_window->askFrameExtents();
        m_geometry.guessExtents(asked ? *asked : FormWindow::lastFrame());
        placeAtFirstShowing();
        applyTabOrder();
        m_shownOnce = true;
    }
    applyBounds();
    showInState();
    m_window->reportGeometry();
    if (first)
        focusActiveControl();
    // Shown again, the focus returns to the control that had it last; a
    // text field there has its text selected, so that what is typed
    // replaces it.
    else if (auto* field = qobject_cast<QLineEdit*>(m_window->focusWidget()))
        field->selectAll();
}

// A window with a dialog border serves the main window: the window manager
// keeps it with the main window (minimised and raised with it) while that
// is shown. One shown while the main window is hidden stands alone.
void TForm::keepWithMainWindow()
{
    TApplication* app = TApplication::instance();
    TForm* main = app ? app->mainForm() : nullptr;
    if (!main || main == this || m_borderStyle != bsDialog)
        return;
    QWidget* served = main->widget();
    const bool serving = served && served->isVisible() && served->windowHandle();
    // The window system keeps a dialog with the window it is transient for;
    // a plain window is kept by nothing (and keeps its taskbar entry).
    const Qt::WindowFlags flags = m_window->windowFlags();
    const Qt::WindowFlags wanted = (flags & ~Qt::WindowType_Mask) | (serving ? Qt::Dialog : Qt::Window);
    if (wanted != flags)
        m_window->setWindowFlags(wanted);
    if (serving) {
        m_window->winId();
        m_window->windowHandle()->setTransientParent(served->windowHandle());
    }
}

// Until its first showing a window has no client area of its own: the frame
// and menu bar that the window system adds are not known yet. So its
// controls keep their designed bounds, and a layout written before then
// carries those.
bool TForm::alignsControls() const { return m_shownOnce; }

void TForm::show()
{
    setVisible(true);
    bringToFront();
}

void TForm::hide() { setVisible(false); }

void TForm::bringToFront()
{
    if (m_window && m_window->isVisible()) {
        m_window->raise();
        m_window->activateWindow();
    }
}

bool TForm::closeQuery()
{
    bool canClose = true;
    onCloseQuery.fire({.sender = this, .canClose = &canClose});
    return canClose;
}

void TForm::close()
{
    if (!closeQuery())
        return;
    TApplication* app = TApplication::instance();
    if (app && app->mainForm() == this)
        app->terminate();
    else
        hide();
}

EventBinding TForm::handlerNamed(std::string_view name, EventSignature signature)
{
    const HandlerInfo* handler = classInfo().findHandler(name);
    if (!handler || handler->signature != signature)
        return {};
    return {this, handler};
}

void TForm::doCreate() { onCreate.fire({this}); }

void TForm::beforeDestruction() { hide(); }

bool TForm::handleDialogKey(int key)
{
    bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    bool escape = key == Qt::Key_Escape;
    if (!enter && !escape)
        return false;
    QWidget* focus = QApplication::focusWidget();
    DialogButton* chosen = nullptr;
    for (Component* c : components()) {
        auto* button = dynamic_cast<DialogButton*>(c);
        if (!button || !button->canPress())
            continue;
        if (enter && focus && button->buttonWidget() == focus) {
            chosen = button;
            break;
        }
        if (!chosen && ((enter && button->isDefault()) || (escape && button->isCancel())))
            chosen = button;
    }
    if (!chosen)
        return false;
    chosen->click();
    return true;
}

std::vector<Component*> TForm::streamChildren(const Component& root) const
{
    std::vector<Component*> children = TWinControl::streamChildren(root);
    if (&root == this) {
        for (Component* c : components()) {
            if (!c->hasParent() && !dynamic_cast<TControl*>(c))
                children.push_back(c);
        }
    }
    return children;
}

void TForm::loaded()
{
    TWinControl::loaded();
    applyWindowFlags();
    applyBounds();
    if (visible())
        setVisible(true);
}

const ClassInfo& TForm::staticClassInfo()
{
    static const ClassInfo info = [] {
        ClassInfo c;
        c.name = "TForm";
        c.base = &TWinControl::staticClassInfo();
        c.isComponent = true;
        // name              kind / accessors                                                         default              stored
        c.properties = extendProperties(c.base, {
            row::integer(    "Width",          &TForm::width,          &TForm::setWidth,          NoDefault, Stored::when(&TForm::isOuterSizeStored)),
            row::integer(    "Height",         &TForm::height,         &TForm::setHeight,         NoDefault, Stored::when(&TForm::isOuterSizeStored)),
            row::reference(  "ActiveControl",  &TForm::activeControl,  &TForm::setActiveControl),
            row::enumeration("BiDiMode",       bidiModeType(),         &TForm::bidiMode, &TForm::setBiDiMode, NoDefault, Stored::when(&TForm::isBiDiModeStored)),
            row::set(        "BorderIcons",    borderIconType(),       &TForm::borderIcons, &TForm::setBorderIcons, setOf({biSystemMenu, biMinimize, biMaximize})),
            row::enumeration("BorderStyle",    borderStyleType(),      &TForm::borderStyle, &TForm::setBorderStyle, bsSizeable),
            row::text(       "Caption",        &TForm::caption,        &TForm::setCaption),
            row::integer(    "ClientHeight",   &TForm::clientHeight,   &TForm::setClientHeight,   NoDefault, Stored::when(&TForm::isClientSizeStored)),
            row::integer(    "ClientWidth",    &TForm::clientWidth,    &TForm::setClientWidth,    NoDefault, Stored::when(&TForm::isClientSizeStored)),
            row::integer(    "Color",          &TForm::color,          &TForm::setColor,          NoDefault, Stored::always(), &colorIdents()),
            row::nested(     "Font",           static_cast<TFont& (TControl::*)()>(&TControl::font), Stored::when(&TForm::isFontStored)),
            row::nested(     "Icon",           &TForm::icon),
            row::reference(  "Menu",           &TForm::menu,           &TForm::setMenu),
            row::boolean(    "ParentFont",     &TForm::parentFont,     &TForm::setParentFont,     false),
            row::boolean(    "OldCreateOrder", &TForm::oldCreateOrder, &TForm::setOldCreateOrder, std::nullopt),
            row::boolean(    "ParentBiDiMode", &TForm::parentBiDiMode, &TForm::setParentBiDiMode, true),
            row::enumeration("Position",       positionType(),         &TForm::position, &TForm::setPosition, poDesigned),
            row::boolean(    "Visible",        &TForm::visible,        &TForm::setVisible,        false),
            row::enumeration("WindowState",    windowStateType(),      &TForm::windowState, &TForm::setWindowState, wsNormal),
            row::reference(  "WindowMenu",     &TForm::windowMenu,     &TForm::setWindowMenu),
            row::event(      "OnCloseQuery",   EventSignature::CloseQuery, &TForm::onCloseQuery),
            row::event(      "OnCreate",       EventSignature::Notify,     &TForm::onCreate),
            row::event(      "OnDockDrop",     EventSignature::DockDrop,   &TForm::onDockDrop),
            row::integer(    "PixelsPerInch",  &TForm::pixelsPerInch,  &TForm::setPixelsPerInch,  NoDefault, Stored::never()),
        });
        auto notControl = [](const Persistent& o) { return !static_cast<const TForm&>(o).isControl(); };
        c.customs = extendCustoms(c.base, {
            {"PixelsPerInch", notControl,
             [](const Persistent& o, ValueWriter& w) { w.writeInteger(static_cast<const TForm&>(o).pixelsPerInch()); },
             [](Persistent& o, ValueReader& r) { static_cast<TForm&>(o).setPixelsPerInch(static_cast<int>(r.readInteger())); }},
            {"TextHeight", notControl,
             [](const Persistent& o, ValueWriter& w) { w.writeInteger(static_cast<const TForm&>(o).textHeight()); },
             [](Persistent& o, ValueReader& r) { static_cast<TForm&>(o).setTextHeight(static_cast<int>(r.readInteger())); }},
            {"IgnoreFontProperty", nullptr, nullptr,
             [](Persistent& o, ValueReader& r) {
                 if (r.readBoolean())
                     static_cast<TForm&>(o).setParentFont(true);
             }},
        });
        return c;
    }();
    return info;
}

const ClassInfo& TForm::classInfo() const { return staticClassInfo(); }

} // namespace velmora::platform
