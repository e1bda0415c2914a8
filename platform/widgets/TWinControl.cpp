/*
 * Keeps the child controls of a windowed control in one list, m_controls, whose order is the
 * stacking order. insertControl() and removeControl() maintain that list and the count of windowed
 * children, which supplies default tab orders. Alignment, the Qt tab chain, streaming and font
 * changes each walk the same list.
 */
#include "platform/widgets/TWinControl.h"

#include "platform/model/ClassInfo.h"

#include <QWidget>

#include <algorithm>
#include <iterator>

namespace velmora::platform {

TWinControl::TWinControl(Component* owner) : TControl(owner) { m_windowed = true; }

TWinControl::~TWinControl()
{
    // Owned components go first; the loop then detaches the children that are left. It ends only
    // because setParent(nullptr) takes the control out of m_controls.
    destroyComponents();
    while (!m_controls.empty())
        m_controls.back()->setParent(nullptr);
}

void TWinControl::setTabOrder(int order) { m_tabOrder = order; }

void TWinControl::insertControl(TControl* control)
{
    m_controls.push_back(control);
    // The cast below is unchecked, so isWindowed() must hold for TWinControl objects only; the
    // constructor sets that mark.
    if (control->isWindowed()) {
        // A windowed control without a tab order of its own comes last.
        auto* windowed = static_cast<TWinControl*>(control);
        // With two windowed controls already in, a newcomer at -1 gets 2. An order set earlier is
        // kept, but still counts.
        if (windowed->m_tabOrder < 0)
            windowed->m_tabOrder = m_windowedCount;
        ++m_windowedCount;
    }
}

void TWinControl::removeControl(TControl* control)
{
    // Searched from the end: controls go last first when a window is torn
    // down, so that stays linear in their number.
    auto it = std::find(m_controls.rbegin(), m_controls.rend(), control);
    if (it == m_controls.rend())
        return;
    // A reverse iterator's base() is one element past the one it refers to, so stepping on once
    // first gives the forward iterator of the control itself.
    m_controls.erase(std::next(it).base());
    if (control->isWindowed())
        --m_windowedCount;
}

void TWinControl::setChildOrder(Component* child, int order)
{
    auto it = std::find(m_controls.begin(), m_controls.end(), child);
    if (it == m_controls.end())
        return;
    TControl* control = *it;
    m_controls.erase(it);
    // The control is already out of the list, so the clamp allows the end position: of 3 controls
    // 2 remain, and an order of 9 becomes 2, the last place.
    order = std::clamp(order, 0, static_cast<int>(m_controls.size()));
    m_controls.insert(m_controls.begin() + order, control);
}

QWidget* TWinControl::clientWidget() const { return widget(); }

int TWinControl::clientWidth() const { return width(); }

int TWinControl::clientHeight() const { return height(); }

void TWinControl::realign()
{
    for (TControl* c : m_controls)
        alignControl(c);
}

void TWinControl::alignControl(TControl* control)
{
    if (alignsControls() && control->align() == alClient)
        control->setBounds(0, 0, clientWidth(), clientHeight());
}

void TWinControl::applyTabOrder()
{
    std::vector<TWinControl*> chain;
    for (TControl* c : m_controls) {
        // Controls without a Qt widget yet are left out of the chain.
        if (auto* w = dynamic_cast<TWinControl*>(c); w && w->widget())
            chain.push_back(w);
    }
    // Tab orders can be equal, as a removal does not renumber the rest: after 0, 1, 2 lose the 0,
    // the next default is 2 again. The stable sort keeps such controls in stacking order.
    std::stable_sort(chain.begin(), chain.end(),
                     [](const TWinControl* a, const TWinControl* b) { return a->tabOrder() < b->tabOrder(); });
    for (std::size_t i = 1; i < chain.size(); ++i)
        QWidget::setTabOrder(chain[i - 1]->widget(), chain[i]->widget());
}

std::vector<Component*> TWinControl::streamChildren(const Component& root) const
{
    std::vector<Component*> children;
    // Two passes over the list put the non-windowed controls first without disturbing the stacking
    // order within either group.
    for (bool windowed : {false, true}) {
        for (TControl* c : m_controls) {
            if (c->owner() == &root && (dynamic_cast<TWinControl*>(c) != nullptr) == windowed)
                children.push_back(c);
        }
    }
    return children;
}

void TWinControl::setFocus()
{
    if (QWidget* w = widget())
        w->setFocus(Qt::OtherFocusReason);
}

void TWinControl::applyFont()
{
    TControl::applyFont();
    for (TControl* c : m_controls)
        c->parentFontChanged();
}

const ClassInfo& TWinControl::staticClassInfo()
{
    static const ClassInfo info = [] {
        ClassInfo c;
        c.name = "TWinControl";
        c.base = &TControl::staticClassInfo();
        c.isComponent = true;
        c.properties = c.base->properties;
        // No control of this program has anchors other than left and top, so
        // the design size is read but never written.
        c.customs = extendCustoms(c.base, {{"DesignSize", nullptr, nullptr, [](Persistent&, ValueReader& r) {
                                                // Both integers must be consumed, though unused, so
                                                // that the reader stands after the list for the next
                                                // property.
                                                r.readListBegin();
                                                r.readInteger();
                                                r.readInteger();
                                                r.readListEnd();
                                            }}});
        return c;
    }();
    return info;
}

const ClassInfo& TWinControl::classInfo() const { return staticClassInfo(); }

} // namespace velmora::platform
