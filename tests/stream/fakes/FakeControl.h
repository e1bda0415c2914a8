#pragma once

#include "platform/model/Component.h"
#include "platform/model/Enumerations.h"
#include "platform/model/Events.h"
#include "platform/model/IdentTables.h"
#include "platform/model/TFont.h"
#include "platform/model/TStrings.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

namespace velmora::fakes {

// Removes `item` from `list`, searched from the end: parts of a tree go last
// first when it is torn down, so that stays linear in their number.
template <class T>
void eraseFromEnd(std::vector<T*>& list, const void* item)
{
    auto it = std::find(list.rbegin(), list.rend(), item);
    if (it != list.rend())
        list.erase(std::next(it).base());
}

using platform::Component;

// A control for the stream engine's tests: real Left/Top/Width/Height
// properties instead of a design position, a font it takes from its parent
// while ParentFont is on, a list of lines, two events, a read-only property,
// and child controls of its own, written inside its record.
class FakeControl : public Component {
public:
    explicit FakeControl(Component* owner = nullptr) : Component(owner) {}
    ~FakeControl() override;

    static const platform::ClassInfo& staticClassInfo();
    const platform::ClassInfo& classInfo() const override;

    int left() const { return m_left; }
    void setLeft(int v) { m_left = v; }
    int top() const { return m_top; }
    void setTop(int v) { m_top = v; }
    int width() const { return m_width; }
    void setWidth(int v) { m_width = v; }
    int height() const { return m_height; }
    void setHeight(int v) { m_height = v; }
    void setBounds(int left, int top, int width, int height)
    {
        m_left = left;
        m_top = top;
        m_width = width;
        m_height = height;
    }
    platform::Align align() const { return m_align; }
    void setAlign(platform::Align v) { m_align = v; }
    const std::string& caption() const { return m_caption; }
    void setCaption(const std::string& v) { m_caption = v; }
    std::int32_t color() const { return m_color; }
    void setColor(std::int32_t v) { m_color = v; }
    int cursor() const { return m_cursor; }
    void setCursor(int v) { m_cursor = v; }
    platform::TFont& font() { return m_font; }
    bool parentFont() const { return m_parentFont; }
    void setParentFont(bool v) { m_parentFont = v; }
    bool isFontStored() const { return !m_parentFont; }
    platform::TStrings& lines() { return m_lines; }
    platform::ScrollStyle scrollBars() const { return m_scrollBars; }
    void setScrollBars(platform::ScrollStyle v) { m_scrollBars = v; }
    int tabOrder() const { return m_tabOrder; }
    void setTabOrder(int v) { m_tabOrder = v; }
    bool visible() const { return m_visible; }
    void setVisible(bool v) { m_visible = v; }
    int handle() const { return 4711; }

    platform::EventBinding onClick;
    platform::EventBinding onDragDrop;

    FakeControl* parentControl() const { return m_parent; }
    const std::vector<FakeControl*>& controls() const { return m_controls; }
    void setParentControl(FakeControl* parent);

    void attachToParent(Component* parent) override;
    void setChildOrder(Component* child, int order) override;
    std::vector<Component*> streamChildren(const Component& root) const override;
    bool hasParent() const override { return m_parent != nullptr; }
    bool needsParent() const override { return true; }
    void loaded() override;

private:
    int m_left = 0;
    int m_top = 0;
    int m_width = 0;
    int m_height = 0;
    platform::Align m_align = platform::alNone;
    std::string m_caption;
    std::int32_t m_color = platform::colors::clWindow;
    int m_cursor = 0;
    platform::TFont m_font;
    bool m_parentFont = true;
    platform::TStrings m_lines;
    platform::ScrollStyle m_scrollBars = platform::ssNone;
    int m_tabOrder = -1;
    bool m_visible = true;
    FakeControl* m_parent = nullptr;
    std::vector<FakeControl*> m_controls;
};

} // namespace velmora::fakes
