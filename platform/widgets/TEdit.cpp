/*
 * Shows an edit field through a QLineEdit, which holds the text itself, while the colour, length
 * limit and read-only flag are kept in the object and pushed to the widget when they change. The
 * constructor builds the line edit, ties its change signal to OnChange and hands it to the base
 * class, which owns it from then on. A change of font or of colour ends in applyColors.
 */
#include "platform/widgets/TEdit.h"

#include "platform/model/ClassInfo.h"
#include "platform/model/IdentTables.h"
#include "platform/widgets/EventGuard.h"
#include "platform/widgets/qt/QtConvert.h"
#include "platform/widgets/qt/SingleByteValidator.h"

#include <QLineEdit>
#include <QPointer>

namespace velmora::platform {

namespace {
// What QLineEdit takes as its own largest length.
constexpr int unlimitedLength = 32767;
} // namespace

class TEdit::QtSide {
public:
    QPointer<QLineEdit> edit;
    QObject context;
};

TEdit::TEdit(Component* owner) : TWinControl(owner), m_qt(new QtSide), m_color(colors::clWindow)
{
    auto* edit = new QLineEdit;
    edit->setValidator(new SingleByteValidator(edit));
    // Set before setWidget, which calls applyFont and through it applyColors; while this pointer
    // is null, the colours are skipped.
    m_qt->edit = edit;
    // Qt emits textChanged for setText too, so OnChange also fires when the program changes the
    // text.
    QObject::connect(edit, &QLineEdit::textChanged, &m_qt->context,
                     [this] { runGuarded([this] { onChange.fire({this}); }); });
    setWidget(edit);
    applyColors();
}

// Deleting QtSide destroys the context object and with it the connection, so the line edit, which
// ~TControl deletes later, cannot fire OnChange on a half-destroyed object.
TEdit::~TEdit() { delete m_qt; }

std::string TEdit::text() const { return fromQString(m_qt->edit->text()); }

void TEdit::setText(const std::string& text) { m_qt->edit->setText(toQString(text)); }

void TEdit::setColor(std::int32_t color)
{
    m_color = color;
    applyColors();
}

void TEdit::setMaxLength(int length)
{
    m_maxLength = length;
    // Zero or less lifts the limit: 0 gives the widget 32767 while maxLength() still returns 0,
    // and 40 is passed on as 40.
    m_qt->edit->setMaxLength(length > 0 ? length : unlimitedLength);
}

void TEdit::setReadOnly(bool readOnly)
{
    m_readOnly = readOnly;
    m_qt->edit->setReadOnly(readOnly);
}

void TEdit::applyFont()
{
    TWinControl::applyFont();
    applyColors();
}

void TEdit::applyColors()
{
    if (QWidget* edit = m_qt ? m_qt->edit.data() : nullptr)
        applyTextColors(*edit, font(), m_color);
}

const ClassInfo& TEdit::staticClassInfo()
{
    static const ClassInfo info = [] {
        ClassInfo c;
        c.name = "TEdit";
        c.base = &TWinControl::staticClassInfo();
        c.isComponent = true;
        c.create = [](Component* owner) { return new TEdit(owner); };
        // name          kind / accessors                                   default           stored            identifiers
        c.properties = extendProperties(c.base, {
            row::integer("Color",      &TEdit::color,      &TEdit::setColor,      colors::clWindow, Stored::always(), &colorIdents()),
            row::boolean("Enabled",    &TEdit::enabled,    &TEdit::setEnabled,    true),
            row::nested( "Font",       static_cast<TFont& (TControl::*)()>(&TControl::font), Stored::when(&TEdit::isFontStored)),
            row::integer("MaxLength",  &TEdit::maxLength,  &TEdit::setMaxLength,  0),
            row::boolean("ParentFont", &TEdit::parentFont, &TEdit::setParentFont, true),
            row::boolean("ReadOnly",   &TEdit::readOnly,   &TEdit::setReadOnly,   false),
            row::integer("TabOrder",   &TEdit::tabOrder,   &TEdit::setTabOrder,   NoDefault),
            row::text(   "Text",       &TEdit::text,       &TEdit::setText),
            row::boolean("Visible",    &TEdit::visible,    &TEdit::setVisible,    true),
            row::event(  "OnChange",   EventSignature::Notify, &TEdit::onChange),
        });
        c.customs = extendCustoms(c.base, {});
        return c;
    }();
    return info;
}

const ClassInfo& TEdit::classInfo() const { return staticClassInfo(); }

} // namespace velmora::platform
