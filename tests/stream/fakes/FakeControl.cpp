/*
 * Links test controls into a parent and child tree and describes their properties for streaming.
 * Each link is held twice, in the child's m_parent and in the parent's m_controls, and
 * setParentControl changes both sides. The order of m_controls is the order in which
 * streamChildren reports the children, so setChildOrder decides where a child's record comes among
 * its siblings.
 */
#include "tests/stream/fakes/FakeControl.h"

#include "platform/model/ClassInfo.h"
#include "tests/stream/fakes/FakeWindow.h"

#include <algorithm>

namespace velmora::fakes {

using namespace platform;

FakeControl::~FakeControl()
{
    setParentControl(nullptr);
    // The children are only unlinked, not deleted: one that outlives this control would otherwise
    // search the destroyed m_controls from its own destructor.
    for (FakeControl* child : m_controls)
        child->m_parent = nullptr;
}

void FakeControl::setParentControl(FakeControl* parent)
{
    // The old link goes first, so setting the same parent again moves the control to the end of
    // the list instead of entering it twice.
    if (m_parent)
        eraseFromEnd(m_parent->m_controls, this);
    m_parent = parent;
    if (m_parent)
        m_parent->m_controls.push_back(this);
}

void FakeControl::attachToParent(Component* parent)
{
    // A null parent, or one that is no FakeControl, leaves the present link as it is.
    if (auto* control = dynamic_cast<FakeControl*>(parent))
        setParentControl(control);
}

void FakeControl::setChildOrder(Component* child, int order)
{
    auto it = std::find(m_controls.begin(), m_controls.end(), child);
    if (it == m_controls.end())
        return;
    FakeControl* moved = *it;
    m_controls.erase(it);
    // The limit is the size after the removal, so order is the final index. With three children,
    // moving the first to order 2 puts it last; 9 is cut to 2 as well, and -4 becomes 0.
    auto at = static_cast<std::size_t>(std::clamp(order, 0, static_cast<int>(m_controls.size())));
    m_controls.insert(m_controls.begin() + static_cast<std::ptrdiff_t>(at), moved);
}

std::vector<Component*> FakeControl::streamChildren(const Component& root) const
{
    std::vector<Component*> children;
    for (FakeControl* c : m_controls) {
        // A child with another owner stays in m_controls but is not reported.
        if (c->owner() == &root)
            children.push_back(c);
    }
    return children;
}

void FakeControl::loaded()
{
    Component::loaded();
    noteLoaded(*this);
}

const ClassInfo& FakeControl::staticClassInfo()
{
    // Defaults in the rows must equal the header's initial values: a TabOrder of -1 is not
    // written, so a new control has to start with it.
    static const ClassInfo info = [] {
        ClassInfo c;
        c.name = "TFakeControl";
        c.base = &Component::staticClassInfo();
        c.isComponent = true;
        c.create = [](Component* owner) { return new FakeControl(owner); };
        using F = FakeControl;
        // The bounds declare 0 as default (unlike a real control) so that a
        // test record holds only the entries it is about.
        // name              kind / accessors                                              default           stored            identifiers
        c.properties = extendProperties(c.base, {
            row::integer(    "Left",       &F::left,       &F::setLeft,       0)        ,
            row::integer(    "Top",        &F::top,        &F::setTop,        0)        ,
            row::integer(    "Width",      &F::width,      &F::setWidth,      0)        ,
            row::integer(    "Height",     &F::height,     &F::setHeight,     0)        ,
            row::enumeration("Align",      alignType(),    &F::align, &F::setAlign, alNone),
            row::text(       "Caption",    &F::caption,    &F::setCaption),
            row::integer(    "Color",      &F::color,      &F::setColor,      colors::clWindow, Stored::always(), &colorIdents()),
            row::integer(    "Cursor",     &F::cursor,     &F::setCursor,     0,                Stored::always(), &cursorIdents()),
            row::nested(     "Font",       &F::font,       Stored::when(&F::isFontStored)),
            row::integer(    "Handle",     &F::handle,     nullptr,           NoDefault),
            row::nested(     "Lines",      &F::lines),
            row::boolean(    "ParentFont", &F::parentFont, &F::setParentFont, true),
            row::enumeration("ScrollBars", scrollStyleType(), &F::scrollBars, &F::setScrollBars, ssNone),
            row::integer(    "TabOrder",   &F::tabOrder,   &F::setTabOrder,   -1),
            row::boolean(    "Visible",    &F::visible,    &F::setVisible,    true),
            row::event(      "OnClick",    EventSignature::Notify,   &F::onClick),
            row::event(      "OnDragDrop", EventSignature::DragDrop, &F::onDragDrop),
        });
        // A control has real Left and Top properties instead of a design position.
        c.customs = extendCustoms(c.base, {}, {"Left", "Top"});
        return c;
    }();
    return info;
}

const ClassInfo& FakeControl::classInfo() const { return staticClassInfo(); }

} // namespace velmora::fakes
