#include "platform/widgets/qt/FontMeasures.h"

#include "platform/edit/Advances.h"

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QHash>
#include <QList>
#include <QString>

#include <algorithm>
#include <memory>
#include <unordered_map>

namespace velmora::platform {

namespace {

FontMeasures measure(const QFont& font)
{
    FontMeasures m;
    const QFontMetricsF metrics(font);
    m.rawFont = QRawFont::fromFont(font);
    m.height = metrics.height();
    m.ascent = metrics.ascent();
    m.averageCharWidth = metrics.averageCharWidth();
    m.underlinePos = metrics.underlinePos();
    m.strikeOutPos = metrics.strikeOutPos();
    m.lineWidth = metrics.lineWidth();
    m.signWidth = std::max(metrics.horizontalAdvance(QStringLiteral("00")) * signScale + 4.0, 6.0);
    for (int b = 0; b < 256; ++b) {
        const QChar c(edit::displayedCharacter(static_cast<unsigned char>(b)));
        quint32 glyph = 0;
        if (m.rawFont.isValid() && m.rawFont.supportsCharacter(c)) {
            const QList<quint32> glyphs = m.rawFont.glyphIndexesForString(QString(c));
            glyph = glyphs.size() == 1 ? glyphs[0] : 0;
        }
        m.glyphs[static_cast<std::size_t>(b)] = glyph;
        m.advances[static_cast<std::size_t>(b)] = metrics.horizontalAdvance(c);
    }
    std::array<double, 256> drawn{};
    for (std::size_t b = 0; b < 256; ++b) {
        const bool sign = drawnAsSign(static_cast<unsigned char>(b));
        m.drawnGlyphs[b] = sign ? 0 : m.glyphs[b];
        drawn[b] = sign ? m.signWidth : m.advances[b];
    }
    m.drawnAdvances = edit::Advances(drawn, m.averageCharWidth);
    return m;
}

const std::array<bool, 256>& signBytes()
{
    static const std::array<bool, 256> table = [] {
        std::array<bool, 256> signs{};
        for (int b = 0; b < 256; ++b) {
            const char16_t c = edit::displayedCharacter(static_cast<unsigned char>(b));
            signs[static_cast<std::size_t>(b)] = b != '\t' && (b < 0x20 || b == 0x7F || (c >= 0x80 && c < 0xA0));
        }
        return signs;
    }();
    return table;
}

struct FontHash {
    std::size_t operator()(const QFont& font) const { return qHash(font); }
};

} // namespace

bool drawnAsSign(unsigned char byte) { return signBytes()[byte]; }

const FontMeasures& fontMeasures(const QFont& font)
{
    // Entries stay where they are (the map holds pointers), so a reference
    // handed out earlier stays good while others are added. The fonts go
    // with the application object, before the font system they hold on to.
    // The font asked for last is mostly asked for again (each control of a
    // window, set up one after the other), and comparing a font costs less
    // than hashing it.
    struct Measured {
        std::unordered_map<QFont, std::unique_ptr<FontMeasures>, FontHash> fonts;
        QFont lastFont;
        const FontMeasures* last = nullptr;
    };
    static Measured* measured = nullptr;
    if (!measured) {
        measured = new Measured;
        qAddPostRoutine([] {
            delete measured;
            measured = nullptr;
        });
    }
    if (measured->last && font == measured->lastFont)
        return *measured->last;
    auto it = measured->fonts.find(font);
    if (it == measured->fonts.end())
        it = measured->fonts.emplace(font, std::make_unique<FontMeasures>(measure(font))).first;
    measured->last = it->second.get();
    measured->lastFont = font;
    return *measured->last;
}

} // namespace velmora::platform
