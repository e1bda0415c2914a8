#pragma once

#include "platform/model/Component.h"
#include "platform/model/IdentTables.h"
#include "platform/model/TFont.h"
#include "platform/text/CodePage.h"
#include "platform/widgets/TForm.h"

#include <string>
#include <string_view>
#include <vector>

namespace velmora::ui {

// Builds a window's built-in layout by code, the way a stream reader builds
// it from bytes: each component is created owned by the window, marked
// loading, attached to its parent and named (which binds the window's field
// of that name); finish() then tells the window and every component, in
// creation order, that loading is over.
class LayoutBuilder {
public:
    explicit LayoutBuilder(platform::TForm& window) : m_window(window) { window.beginLoading(); }

    template <class T>
    T& make(platform::Component* parent, const std::string& name)
    {
        auto* component = new T(&m_window);
        component->beginLoading();
        component->attachToParent(parent);
        component->setName(name);
        m_made.push_back(component);
        return *component;
    }

    void finish()
    {
        m_window.loaded();
        for (platform::Component* c : m_made)
            c->loaded();
    }

private:
    platform::TForm& m_window;
    std::vector<platform::Component*> m_made;
};

// Sets all of a font's values as a layout states them.
inline void setLayoutFont(platform::TFont& font, const char* name, int height, int charset,
                          platform::SetMask style = 0)
{
    font.setName(name);
    font.setHeight(height);
    font.setCharset(charset);
    font.setColor(platform::colors::clWindowText);
    font.setStyle(style);
}

// Layout texts are written in UTF-8 here and held in the system code page
// (or, for the Arabic captions, in the Arabic code page their font draws).
inline std::string ansi(std::string_view utf8, platform::CodePage page = platform::CodePage::Windows1252)
{
    return platform::fromUtf8(utf8, page);
}

} // namespace velmora::ui
