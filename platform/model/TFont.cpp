/*
 * Keeps a font's five published values and tells its owner when they change. The setters and the
 * assignment compare first and call the callback only after the new values are stored, so setting
 * an equal value is silent. The property table reaches the values through the same getters and
 * setters, so a value set through it is normalised and reported too.
 */
#include "platform/model/TFont.h"

#include "platform/model/ClassInfo.h"
#include "platform/model/ClassRegistry.h"

namespace velmora::platform {

TFont& TFont::operator=(const TFont& other)
{
    if (this != &other && !(*this == other)) {
        m_charset = other.m_charset;
        m_color = other.m_color;
        m_height = other.m_height;
        m_name = other.m_name;
        m_style = other.m_style;
        // One call after all five fields are copied: the owner sees the complete new font, not a
        // mixture of old and new.
        changed();
    }
    return *this;
}

bool TFont::operator==(const TFont& other) const
{
    // The callback takes no part, so fonts of different owners with the same values are equal.
    return m_charset == other.m_charset && m_color == other.m_color && m_height == other.m_height &&
           m_name == other.m_name && m_style == other.m_style;
}

void TFont::changed()
{
    if (m_onChange)
        m_onChange();
}

void TFont::setCharset(int charset)
{
    // Only the low byte counts, and it is masked before comparing: 434 is stored as 178, and
    // setting it again reports nothing.
    if (m_charset != (charset & 0xFF)) {
        m_charset = charset & 0xFF;
        changed();
    }
}

void TFont::setColor(std::int32_t color)
{
    if (m_color != color) {
        m_color = color;
        changed();
    }
}

void TFont::setHeight(int height)
{
    if (m_height != height) {
        m_height = height;
        changed();
    }
}

void TFont::setName(const std::string& name)
{
    // An empty name is ignored and the previous one stays.
    if (m_name != name && !name.empty()) {
        m_name = name;
        changed();
    }
}

void TFont::setStyle(SetMask style)
{
    // Bits beyond the four styles are dropped before the comparison, so they can neither be stored
    // nor trigger a change call.
    style &= setOf({fsBold, fsItalic, fsUnderline, fsStrikeOut});
    if (m_style != style) {
        m_style = style;
        changed();
    }
}

const ClassInfo& TFont::staticClassInfo()
{
    // Built on the first call and shared by all fonts afterwards, so the returned reference stays
    // valid.
    static const ClassInfo info = [] {
        ClassInfo c;
        c.name = "TFont";
        c.base = &persistentClassInfo();
        // name       kind / accessors                                   default    stored            identifiers
        c.properties = extendProperties(c.base, {
            row::integer("Charset", &TFont::charset, &TFont::setCharset, NoDefault, Stored::always(), &charsetIdents()),
            row::integer("Color",   &TFont::color,   &TFont::setColor,   NoDefault, Stored::always(), &colorIdents()),
            row::integer("Height",  &TFont::height,  &TFont::setHeight,  NoDefault),
            row::text(   "Name",    &TFont::name,    &TFont::setName),
            row::set(    "Style",   fontStyleType(), &TFont::style, &TFont::setStyle, NoDefault),
        });
        return c;
    }();
    return info;
}

const ClassInfo& TFont::classInfo() const { return staticClassInfo(); }

} // namespace velmora::platform
