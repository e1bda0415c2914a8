#include "platform/widgets/TControl.h"

#include "platform/model/ClassInfo.h"
#include "platform/widgets/qt/QtConvert.h"
#include "platform/widgets/TWinControl.h"

#include <QCoreApplication>
#include <QPointer>
#include <QWidget>

namespace velmora::platform {

struct TControl::WidgetHolder {
    QPointer<QWidget> widget;
};

TControl::TControl(Component* owner) : Component(owner), m_holder(new WidgetHolder)
{
    m_font.setOnChange([this] {
        if (!m_followingParent)
            m_parentFont = false;
        applyFont();
    });
}

TControl::~TControl()
{
    destroyComponents();
    setParent(nullptr);
    delete m_holder->widget.data();
    delete m_holder;
}

QWidget* TControl::widget() const { return m_holder->widget.data(); }

void TControl::setWidget(QWidget* widget)
{
    m_holder->widget = widget;
    placeWidget();
    applyFont();
    widget->setEnabled(m_enabled);
}

void TControl::placeWidget()
{
    QWidget* w = widget();
    if (!w || !m_parent)
        return;
    QWidget* client = m_parent->clientWidget();
    if (client && w->parentWidget() != client)
        w->setParent(client);
    applyBounds();
    // A widget taken into a hidden parent shows with it unless hidden
    // itself: showing it here would only polish it before its time, once
    // for each control of a window being read.
    if (!m_visible || w->isHidden())
        w->setVisible(m_visible);
}

void TControl::setBounds(int left, int top, int width, int height)
{
    m_left = left;
    m_top = top;
    m_width = width;
    m_height = height;
    applyBounds();
}

void TControl::storeBounds(int left, int top, int width, int height)
{
    m_left = left;
    m_top = top;
    m_width = width;
    m_height = height;
}

void TControl::applyBounds()
{
    if (QWidget* w = widget(); w && m_parent)
        w->setGeometry(toQRect(m_left, m_top, m_width, m_height));
}

void TControl::setVisible(bool visible)
{
    m_visible = visible;
    if (QWidget* w = widget(); w && m_parent)
        w->setVisible(visible);
}

void TControl::setEnabled(bool enabled)
{
    m_enabled = enabled;
    if (QWidget* w = widget())
        w->setEnabled(enabled);
}

void TControl::setAlign(Align align)
{
    m_align = align;
    if (m_parent)
        m_parent->realign();
}

void TControl::setParentFont(bool parentFont)
{
    m_parentFont = parentFont;
    if (parentFont)
        parentFontChanged();
}

void TControl::parentFontChanged()
{
    if (!m_parentFont || !m_parent)
        return;
    m_followingParent = true;
    m_font = m_parent->font();
    m_followingParent = false;
    m_parentFont = true;
}

void TControl::applyFont()
{
    if (QWidget* w = widget())
        w->setFont(toQFont(m_font));
}

namespace {

// Each new widget leaves events queued (layout, polish), and Qt searches the
// whole queue when it queues another that it may merge: a window read with
// thousands of controls before the event loop runs would cost the square of
// their number. The queue is delivered after every so many controls that a
// window takes in; a window of a few controls never sees it.
void deliverInBatches(std::size_t controls)
{
    constexpr std::size_t batch = 256;
    if (controls % batch == 0)
        QCoreApplication::sendPostedEvents();
}

} // namespace

void TControl::setParent(TWinControl* parent)
{
    if (m_parent == parent)
        return;
    if (m_parent)
        m_parent->removeControl(this);
    m_parent = parent;
    if (m_parent) {
        m_parent->insertControl(this);
        parentFontChanged();
        placeWidget();
        m_parent->alignControl(this);
        deliverInBatches(m_parent->controls().size());
    } else if (QWidget* w = widget(); w && w->parentWidget()) {
        w->hide();
        w->setParent(nullptr);
    }
}

void TControl::attachToParent(Component* parent)
{
    if (auto* window = dynamic_cast<TWinControl*>(parent); window && window->holdsControls())
        setParent(window);
}

void TControl::loaded()
{
    Component::loaded();
    if (m_parent)
        m_parent->alignControl(this);
}

const ClassInfo& TControl::staticClassInfo()
{
    static const ClassInfo info = [] {
        ClassInfo c;
        c.name = "TControl";
        c.base = &Component::staticClassInfo();
        c.isComponent = true;
        // name      kind / accessors                               default    stored
        c.properties = extendProperties(c.base, {
            row::integer("Left",   &TControl::left,   &TControl::setLeft,   NoDefault),
            row::integer("Top",    &TControl::top,    &TControl::setTop,    NoDefault),
            row::integer("Width",  &TControl::width,  &TControl::setWidth,  NoDefault),
            row::integer("Height", &TControl::height, &TControl::setHeight, NoDefault),
        });
        // A control has real Left and Top properties, so it does not inherit
        // the design position of components that are no controls.
        c.customs = extendCustoms(c.base,
            {{"IsControl", nullptr, nullptr,
              [](Persistent& o, ValueReader& r) { static_cast<TControl&>(o).setIsControl(r.readBoolean()); }}},
            {"Left", "Top"});
        return c;
    }();
    return info;
}

const ClassInfo& TControl::classInfo() const { return staticClassInfo(); }

} // namespace velmora::platform
