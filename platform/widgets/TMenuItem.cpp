/*
 * Keeps a menu entry's state in plain fields and mirrors it onto a Qt action. The setters store
 * their value and then push the complete state through applyToAction, so the fields are the source
 * and the action follows them. Choosing the action, or opening the entry's drop-down, leads to
 * click, which fires onClick inside runGuarded. The drop-down exists only while it is needed: the
 * callbacks given to m_entries build it when a sub-entry is placed and tear it down when the last
 * one leaves.
 */
#include "platform/widgets/TMenuItem.h"

#include "platform/model/ClassInfo.h"
#include "platform/model/ShortCut.h"
#include "platform/widgets/EventGuard.h"
#include "platform/widgets/qt/QtConvert.h"
#include "platform/widgets/TMainMenu.h"
#include "platform/widgets/qt/ActionList.h"

#include <QAction>
#include <QMenu>
#include <QPointer>

#include <memory>

namespace velmora::platform {

// A QPointer turns null when its Qt object is destroyed, so deleting through it does nothing if Qt
// destroyed the object first.
struct TMenuItem::QtSide {
    QPointer<QAction> action;
    QPointer<QMenu> subMenu;
    std::unique_ptr<ActionList> subActions; // with the drop-down
};

TMenuItem::TMenuItem(Component* owner)
    : Component(owner), m_qt(new QtSide),
      m_entries(nullptr, {[this](TMenuItem* item, TMenuItem* next) {
                              // Makes the drop-down if there is none yet, because subActions is
                              // null until then.
                              subMenu();
                              m_qt->subActions->place(item->action(), next ? next->action() : nullptr);
                          },
                          [this](TMenuItem* item) {
                              if (!m_qt->subActions)
                                  return;
                              m_qt->subActions->take(item->action());
                              // An entry without sub-entries opens no drop-down.
                              if (items().empty()) {
                                  // The order matters: the action lets go of the menu, then the
                                  // list built on that menu goes, and the menu itself last.
                                  m_qt->action->setMenu(nullptr);
                                  m_qt->subActions.reset();
                                  delete m_qt->subMenu.data();
                              }
                          }})
{
    m_qt->action = new QAction();
    QObject::connect(m_qt->action, &QAction::triggered, [this] { runGuarded([this] { click(); }); });
}

// The sub-entries leave while m_qt still exists, because the removal callback reads it and
// m_entries is itself destroyed only after this body. detach comes before the action is deleted,
// since a parent entry's callback asks for action() to take it out of its drop-down.
TMenuItem::~TMenuItem()
{
    destroyComponents();
    m_entries.clear();
    detach();
    m_qt->subActions.reset();
    delete m_qt->subMenu.data();
    delete m_qt->action.data();
    delete m_qt;
}

QAction* TMenuItem::action() const { return m_qt->action.data(); }

void TMenuItem::detach()
{
    if (m_list)
        m_list->remove(this);
}

void TMenuItem::setAutoCheck(bool autoCheck)
{
    m_autoCheck = autoCheck;
    applyToAction();
}

void TMenuItem::setCaption(const std::string& caption)
{
    m_caption = caption;
    applyToAction();
}

void TMenuItem::setChecked(bool checked)
{
    m_checked = checked;
    applyToAction();
}

void TMenuItem::setDefault(bool isDefault)
{
    m_default = isDefault;
    applyToAction();
}

void TMenuItem::setEnabled(bool enabled)
{
    m_enabled = enabled;
    applyToAction();
}

void TMenuItem::setShortCut(int shortCut)
{
    m_shortCut = shortCut;
    applyToAction();
}

void TMenuItem::setVisible(bool visible)
{
    m_visible = visible;
    applyToAction();
}

// The first ampersand that is not doubled decides. "Save && E&xit" skips the pair and gives 'X';
// "A & B &C" gives 0, because a space follows the first single ampersand and the scan ends there.
// The bound i + 1 makes a trailing ampersand mark nothing and an empty caption give 0.
char TMenuItem::accessKey() const
{
    for (std::size_t i = 0; i + 1 < m_caption.size(); ++i) {
        if (m_caption[i] != '&')
            continue;
        char next = m_caption[i + 1];
        if (next == '&') {
            ++i; // "&&" stands for an ampersand
            continue;
        }
        if ((next >= 'a' && next <= 'z') || (next >= 'A' && next <= 'Z') || (next >= '0' && next <= '9'))
            return static_cast<char>(next >= 'a' && next <= 'z' ? next - 'a' + 'A' : next);
        return 0;
    }
    return 0;
}

void TMenuItem::click()
{
    if (m_autoCheck)
        setChecked(!m_checked);
    onClick.fire({this});
}

void TMenuItem::applyToAction()
{
    QAction* a = action();
    if (!a)
        return;
    a->setSeparator(isSeparator());
    // The shortcut is only shown in the menu: the application routes the
    // keys itself, so that the menu sees them before the focused control.
    QString text = toQString(m_caption);
    if (std::string keys = shortCutText(m_shortCut); !keys.empty())
        text += QLatin1Char('\t') + toQString(keys);
    a->setText(isSeparator() ? QString() : text);
    // A menu-bar entry shows no check mark.
    a->setCheckable(!menu() && (m_checked || m_autoCheck));
    // Does not lead back to click: QAction::setChecked emits toggled, and the constructor listens
    // to triggered.
    a->setChecked(m_checked);
    a->setEnabled(m_enabled);
    a->setVisible(m_visible);
    QFont font = a->font();
    font.setBold(m_default);
    a->setFont(font);
}

// The menu gets no Qt parent, so this entry has to delete it, either with its last sub-entry or in
// the destructor.
QMenu* TMenuItem::subMenu()
{
    if (!m_qt->subMenu) {
        m_qt->subMenu = new QMenu();
        // Opening a drop-down counts as choosing its entry.
        QObject::connect(m_qt->subMenu, &QMenu::aboutToShow, [this] { runGuarded([this] { click(); }); });
        m_qt->action->setMenu(m_qt->subMenu);
        m_qt->subActions = std::make_unique<ActionList>(m_qt->subMenu);
    }
    return m_qt->subMenu;
}

// A parent that is neither an entry nor a menu bar leaves this entry in no new list.
void TMenuItem::attachToParent(Component* parent)
{
    if (auto* item = dynamic_cast<TMenuItem*>(parent))
        item->m_entries.add(this);
    else if (auto* bar = dynamic_cast<TMainMenu*>(parent))
        bar->entries().add(this);
}

// Moves only a child that already stands in this entry's own list, so attachToParent has to come
// first; other children are ignored.
void TMenuItem::setChildOrder(Component* child, int order)
{
    if (auto* item = dynamic_cast<TMenuItem*>(child); item && item->m_list == &m_entries)
        m_entries.insert(order, item);
}

std::vector<Component*> TMenuItem::streamChildren(const Component&) const
{
    return {items().begin(), items().end()};
}

const ClassInfo& TMenuItem::staticClassInfo()
{
    // The defaults in the rows match the field initialisers in the class, so a change to one needs
    // the same change to the other.
    static const ClassInfo info = [] {
        ClassInfo c;
        c.name = "TMenuItem";
        c.base = &Component::staticClassInfo();
        c.isComponent = true;
        c.create = [](Component* owner) { return new TMenuItem(owner); };
        // name         kind / accessors                                          default  stored
        c.properties = extendProperties(c.base, {
            row::boolean("AutoCheck", &TMenuItem::autoCheck, &TMenuItem::setAutoCheck, false),
            row::text(   "Caption",   &TMenuItem::caption,   &TMenuItem::setCaption),
            row::boolean("Checked",   &TMenuItem::checked,   &TMenuItem::setChecked,   false),
            row::boolean("Default",   &TMenuItem::isDefault, &TMenuItem::setDefault,   false),
            row::boolean("Enabled",   &TMenuItem::enabled,   &TMenuItem::setEnabled,   true),
            row::integer("ShortCut",  &TMenuItem::shortCut,  &TMenuItem::setShortCut,  0),
            row::boolean("Visible",   &TMenuItem::visible,   &TMenuItem::setVisible,   true),
            row::event(  "OnClick",   EventSignature::Notify, &TMenuItem::onClick),
        });
        // A shortcut may also come as its text ("Ctrl+N"); it is never written so.
        c.customs = extendCustoms(c.base, {{"ShortCutText", nullptr, nullptr, [](Persistent& o, ValueReader& r) {
                                                // Text that does not parse as a shortcut gives 0,
                                                // the value an entry starts with, and so replaces a
                                                // shortcut set earlier.
                                                std::optional<int> key = parseShortCut(r.readText());
                                                static_cast<TMenuItem&>(o).setShortCut(key.value_or(0));
                                            }}});
        return c;
    }();
    return info;
}

const ClassInfo& TMenuItem::classInfo() const { return staticClassInfo(); }

} // namespace velmora::platform
