#include "platform/widgets/qt/FontSubstitutes.h"

#include <QFont>
#include <QString>

namespace velmora::platform {

namespace {

// Faces the program's windows name that a Linux desktop rarely has, and the
// installed faces closest to them in width; fontconfig would pick a wider
// general fallback, and designed labels would no longer fit their windows.
// Characters a substitute lacks (Arabic, say) still fall back glyph by glyph.
struct FontSubstitute {
    const char* family;
    const char* substitute;
};
constexpr FontSubstitute fontSubstitutes[] = {
    {"MS Sans Serif", "Liberation Sans"},
    {"Arial", "Liberation Sans"},
    {"Tahoma", "DejaVu Sans Condensed"},
    {"Algerian", "Liberation Serif"},
};

} // namespace

void installFontSubstitutes()
{
    for (const FontSubstitute& f : fontSubstitutes)
        QFont::insertSubstitution(QString::fromLatin1(f.family), QString::fromLatin1(f.substitute));
}

} // namespace velmora::platform
