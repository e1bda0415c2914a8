/*
 * Keeps the open windows as plain pointers it never deletes, so a window must be removed before it
 * is destroyed.
 */
#include "platform/model/WindowList.h"

#include "platform/model/Component.h"
#include "platform/model/TypeInfo.h"

#include <algorithm>

namespace velmora::platform {

WindowList& WindowList::instance()
{
    static WindowList list;
    return list;
}

void WindowList::add(Component* window)
{
    // A window added twice keeps its first place in the order.
    if (std::find(m_windows.begin(), m_windows.end(), window) == m_windows.end())
        m_windows.push_back(window);
}

void WindowList::remove(Component* window) { std::erase(m_windows, window); }

bool WindowList::isNameTaken(std::string_view name, const Component* except) const
{
    // With a null `except`, no listed window is passed over.
    return std::any_of(m_windows.begin(), m_windows.end(),
                       [&](const Component* w) { return w != except && sameName(w->name(), name); });
}

} // namespace velmora::platform
