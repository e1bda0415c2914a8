#include "platform/widgets/qt/FontMeasures.h"

#include <QFont>
#include <QFontMetricsF>

#include <gtest/gtest.h>

#include <cmath>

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
            const QString name = fonts[i].toString();
            EXPECT_EQ(measures.lineHeight, std::max(1, static_cast<int>(std::ceil(metrics.height())))) << name.toStdString();
            EXPECT_EQ(measures.advances.of('W'),
                      std::lround(metrics.horizontalAdvance(QChar('W')) * velmora::platform::edit::unitsPerPixel))
                << name.toStdString();
            if (round == 0)
                first[i] = &measures;
            else
                EXPECT_EQ(&measures, first[i]) << "measured again: " << name.toStdString();
        }
    }
}
