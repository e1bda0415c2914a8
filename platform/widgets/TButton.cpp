/*
 * Wraps a QPushButton as a component whose state is described by a property table. Setters keep a
 * value in the object and, where Qt shows it, pass it on to the widget. Presses run the other way:
 * Qt's clicked signal calls click(), which fires OnClick under the guard.
 */
#include "platform/widgets/TButton.h"

#include "platform/model/ClassInfo.h"
#include "platform/widgets/EventGuard.h"
#include "platform/widgets/qt/QtConvert.h"

#include <QPointer>
#include <QPushButton>

namespace velmora::platform {

class TButton::QtSide {
public:
    QPointer<QPushButton> button;
    // Receiver of the clicked connection. Qt drops the connection when this object is destroyed,
    // so a widget that is still there after the destructor's body can no longer call into the
    // button.
    QObject context;
};

TButton::TButton(Component* owner) : TWinControl(owner), m_qt(new QtSide)
{
    auto* button = new QPushButton;
    // Inside a QDialog a push button is auto-default unless told otherwise, and would then answer
    // Enter by itself.
    button->setAutoDefault(false);
    m_qt->button = button;
    QObject::connect(button, &QPushButton::clicked, &m_qt->context, [this] { click(); });
    setWidget(button);
}

TButton::~TButton() { delete m_qt; }

void TButton::setCaption(const std::string& caption)
{
    m_caption = caption;
    m_qt->button->setText(toQString(caption));
}

void TButton::setDefault(bool isDefault)
{
    m_default = isDefault;
    // Only the look: outside a Qt dialog the flag presses nothing.
    m_qt->button->setDefault(isDefault);
}

// Checks the button's own properties and also Qt's effective state, which is false when a parent
// is disabled or hidden.
bool TButton::canPress() const
{
    const QWidget* w = widget();
    return enabled() && visible() && w && w->isEnabled() && w->isVisible();
}

void TButton::click()
{
    runGuarded([this] { onClick.fire({this}); });
}

// Built on the first call. The defaults for Cancel, Default and ModalResult match the members'
// initial values (false, false, 0), so change both together.
const ClassInfo& TButton::staticClassInfo()
{
    static const ClassInfo info = [] {
        ClassInfo c;
        c.name = "TButton";
        c.base = &TWinControl::staticClassInfo();
        c.isComponent = true;
        c.create = [](Component* owner) { return new TButton(owner); };
        // name          kind / accessors                                          default   stored
        c.properties = extendProperties(c.base, {
            row::boolean("Cancel",      &TButton::isCancel,        &TButton::setCancel,      false),
            row::text(   "Caption",     &TButton::caption,         &TButton::setCaption),
            row::boolean("Default",     &TButton::isDefault,       &TButton::setDefault,     false),
            row::boolean("Enabled",     &TButton::enabled,         &TButton::setEnabled,     true),
            row::nested( "Font",        static_cast<TFont& (TControl::*)()>(&TControl::font), Stored::when(&TButton::isFontStored)),
            row::integer("ModalResult", &TButton::modalResult,     &TButton::setModalResult, 0),
            row::boolean("ParentFont",  &TButton::parentFont,      &TButton::setParentFont,  true),
            row::integer("TabOrder",    &TButton::tabOrder,        &TButton::setTabOrder,    NoDefault),
            row::boolean("Visible",     &TButton::visible,         &TButton::setVisible,     true),
            row::event(  "OnClick",     EventSignature::Notify,    &TButton::onClick),
        });
        c.customs = extendCustoms(c.base, {});
        return c;
    }();
    return info;
}

const ClassInfo& TButton::classInfo() const { return staticClassInfo(); }

} // namespace velmora::platform
