#include "platform/widgets/qt/FontMeasures.h"

#include <QFont>
#include <QFontMetricsF>

#include <gtest/gtest.h>

#include <string>

using velmora::platform::fontMeasures;

namespace {

QFont fontOf(const char* family, int pixels, bool bold)
{
    QFont font(QString::fromLatin1(family));
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

} // namespace

// Fonts asked for in turn, each twice: the same font is measured once and
// shared, and each font keeps its own measures; catches measures handed to
// the wrong font (a key that leaves out the size or the weight) and an
// entry moved or overwritten while others are added.
TEST(FontMeasures, EachFontIsMeasuredOnceAndKeepsItsOwn)
{
    const QFont fonts[] = {
        fontOf("DejaVu Sans", 10, false), fontOf("DejaVu Sans", 24, false), fontOf("DejaVu Sans", 24, true),
        fontOf("Liberation Mono", 13, false), fontOf("Liberation Serif", 13, false),
    };
    const velmora::platform::FontMeasures* first[std::size(fonts)] = {};
    for (int round = 0; round < 2; ++round) {
        for (std::size_t i = 0; i < std::size(fonts); ++i) {
            const auto& measures = fontMeasures(fonts[i]);
            const QFontMetricsF metrics(fonts[i]);
            const std::string name = fonts[i].toString().toStdString();
            for (char c : {'W', 'i', '\xE9'}) {
                const QChar shown = QChar(static_cast<unsigned char>(c));
                EXPECT_EQ(measures.advances[static_cast<unsigned char>(c)], metrics.horizontalAdvance(shown)) << name;
                EXPECT_EQ(measures.glyphs[static_cast<unsigned char>(c)],
                          measures.rawFont.glyphIndexesForString(QString(shown)).value(0))
                    << name;
            }
            EXPECT_EQ(measures.rawFont.pixelSize(), fonts[i].pixelSize()) << name;
            if (round == 0)
                first[i] = &measures;
            else
                EXPECT_EQ(&measures, first[i]) << "measured again: " << name;
        }
    }
}
