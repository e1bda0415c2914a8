#include "platform/widgets/TLabel.h"

#include "platform/model/ClassInfo.h"
#include "platform/widgets/EventGuard.h"
#include "platform/widgets/qt/LabelWidget.h"
#include "platform/widgets/qt/QtConvert.h"
#include "platform/widgets/TWinControl.h"

#include <QPointer>

#include <algorithm>

namespace velmora::platform {

class TLabel::QtSide {
public:
    QPointer<LabelWidget> label;
};

TLabel::TLabel(Component* owner) : TControl(owner), m_qt(new QtSide)
{
    auto* label = new LabelWidget;
    label->setOnClick([this] { runGuarded([this] { onClick.fire({this}); }); });
    m_qt->label = label;
    setWidget(label);
}

TLabel::~TLabel()
{
    if (m_qt->label)
        m_qt->label->setOnClick({});
    delete m_qt;
}

void TLabel::setCaption(const std::string& caption)
{
    m_caption = caption;
    applyCaption();
}

void TLabel::setWordWrap(bool wrap)
{
    m_wordWrap = wrap;
    m_qt->label->setWordWrap(wrap);
}

void TLabel::applyFont()
{
    LabelWidget* label = m_qt ? m_qt->label.data() : nullptr;
    if (!label)
        return;
    // A label draws its caption through its font's character set.
    label->setFont(toQFont(font(), DrawnText::FontCharset));
    QPalette palette = label->palette();
    if (QColor color = toQColor(font().color()); color.isValid())
        palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
    // The character set decides how the caption's bytes read.
    applyCaption();
}

void TLabel::applyCaption()
{
    if (LabelWidget* label = m_qt ? m_qt->label.data() : nullptr) {
        label->setText(toQString(m_caption, font().charset()));
        applyBounds();
    }
}

namespace {
// The room a grown label keeps from its window's border.
constexpr int grownLabelMargin = 8;
} // namespace

// An auto-sizing label shows its whole caption: where this machine's font is
// wider than the designed one, the widget grows beyond the stored size, which
// stays as designed.
void TLabel::applyBounds()
{
    LabelWidget* label = m_qt ? m_qt->label.data() : nullptr;
    if (!label || !parent())
        return;
    QSize size(width(), height());
    int x = left();
    if (m_autoSize) {
        size = size.expandedTo(label->sizeHint());
        // Grown past the parent's right edge, it moves left as far as needed
        // to keep clear of the border; one too wide for that is centred.
        const int room = parent()->clientWidth();
        if (size.width() > width() && 0LL + x + size.width() > room - grownLabelMargin) {
            x = room - grownLabelMargin - size.width();
            if (x < grownLabelMargin)
                x = std::max(0, (room - size.width()) / 2);
        }
    }
    label->setGeometry(toQRect(x, top(), size.width(), size.height()));
}

const ClassInfo& TLabel::staticClassInfo()
{
    static const ClassInfo info = [] {
        ClassInfo c;
        c.name = "TLabel";
        c.base = &TControl::staticClassInfo();
        c.isComponent = true;
        c.create = [](Component* owner) { return new TLabel(owner); };
        // name          kind / accessors                                    default   stored
        c.properties = extendProperties(c.base, {
            row::boolean("AutoSize",   &TLabel::autoSize,   &TLabel::setAutoSize,   true),
            row::text(   "Caption",    &TLabel::caption,    &TLabel::setCaption),
            row::boolean("Enabled",    &TLabel::enabled,    &TLabel::setEnabled,    true),
            row::nested( "Font",       static_cast<TFont& (TControl::*)()>(&TControl::font), Stored::when(&TLabel::isFontStored)),
            row::boolean("ParentFont", &TLabel::parentFont, &TLabel::setParentFont, true),
            row::boolean("Visible",    &TLabel::visible,    &TLabel::setVisible,    true),
            row::boolean("WordWrap",   &TLabel::wordWrap,   &TLabel::setWordWrap,   false),
            row::event(  "OnClick",    EventSignature::Notify, &TLabel::onClick),
        });
        c.customs = extendCustoms(c.base, {});
        return c;
    }();
    return info;
}

const ClassInfo& TLabel::classInfo() const { return staticClassInfo(); }

} // namespace velmora::platform
