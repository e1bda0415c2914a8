#pragma once

#include <string_view>
#include <vector>

namespace velmora::platform {

class Component;

// The program's open windows, in creation order. A stream read into a root
// window renames it when another open window already carries the stream's
// name.
class WindowList {
public:
    static WindowList& instance();

    void add(Component* window);
    void remove(Component* window);
    const std::vector<Component*>& windows() const { return m_windows; }
    // True when a window other than `except` carries `name` (case ignored).
    bool isNameTaken(std::string_view name, const Component* except) const;

private:
    std::vector<Component*> m_windows;
};

} // namespace velmora::platform
