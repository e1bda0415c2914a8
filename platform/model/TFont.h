#pragma once

#include "platform/model/Enumerations.h"
#include "platform/model/IdentTables.h"
#include "platform/model/Persistent.h"

#include <cstdint>
#include <functional>
#include <string>

namespace velmora::platform {

// A font as components publish it. A negative height is the character
// height in pixels without internal leading, a positive one the cell height.
class TFont : public Persistent {
public:
    TFont() = default;
    TFont(const TFont& other) : Persistent(other), m_charset(other.m_charset), m_color(other.m_color),
        m_height(other.m_height), m_name(other.m_name), m_style(other.m_style) {}
    // Takes the other font's values; the change callback stays this font's own.
    TFont& operator=(const TFont& other);
    bool operator==(const TFont& other) const;

    static const ClassInfo& staticClassInfo();
    const ClassInfo& classInfo() const override;

    int charset() const { return m_charset; }
    void setCharset(int charset);
    std::int32_t color() const { return m_color; }
    void setColor(std::int32_t color);
    int height() const { return m_height; }
    void setHeight(int height);
    const std::string& name() const { return m_name; }
    void setName(const std::string& name);
    SetMask style() const { return m_style; }
    void setStyle(SetMask style);

    // Called after every change, so the owner can apply the font.
    void setOnChange(std::function<void()> onChange) { m_onChange = std::move(onChange); }

private:
    void changed();

    int m_charset = charsets::DEFAULT_CHARSET;
    std::int32_t m_color = colors::clWindowText;
    int m_height = -11;
    std::string m_name = "MS Sans Serif";
    SetMask m_style = 0;
    std::function<void()> m_onChange;
};

} // namespace velmora::platform
