#include "platform/widgets/qt/QtConvert.h"

#include "platform/text/CodePage.h"

#include <QCoreApplication>
#include <QPalette>
#include <QWidget>

#include <algorithm>
#include <array>

namespace velmora::platform {

QString toQString(std::string_view bytes) { return toQString(bytes, charsets::DEFAULT_CHARSET); }

QString toQString(std::string_view bytes, int charset)
{
    std::u16string text = toUtf16(bytes, codePageForCharset(charset));
    return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

std::string fromQString(const QString& text)
{
    return fromUtf16(std::u16string_view(reinterpret_cast<const char16_t*>(text.utf16()),
                                               static_cast<std::size_t>(text.size())));
}

QFont toQFont(const TFont& font, DrawnText drawn)
{
    QFont q(toQString(font.name()));
    // Letters of an Arabic character set come from the narrowest installed
    // face that has them, so designed captions keep their width; a face the
    // machine lacks leaves the whole caption to it, as one face. Text drawn
    // through the system code page has no Arabic letters, and takes the
    // installed face that stands in for its own.
    // NOTE: Qt tries a family's substitutes only after every family of the
    // list, so they are listed here, where they are to be tried.
    QStringList families{q.family()};
    if (drawn == DrawnText::FontCharset && font.charset() == charsets::ARABIC_CHARSET)
        families << QStringLiteral("DejaVu Sans Condensed");
    families += QFont::substitutes(q.family());
    q.setFamilies(families);
    // A negative height is the character height without internal leading,
    // which is what Qt's pixel size measures; a positive height is the cell
    // height, of which the character takes about 80 percent.
    // Any height a stream may carry is taken: the size is worked out in 64
    // bits and held to what a screen can show.
    constexpr std::int64_t largestPixelSize = 4096;
    std::int64_t height = font.height();
    std::int64_t pixels = height < 0 ? -height : (height * 4 + 2) / 5;
    q.setPixelSize(static_cast<int>(std::clamp<std::int64_t>(pixels, 1, largestPixelSize)));
    q.setBold(inSet(font.style(), fsBold));
    q.setItalic(inSet(font.style(), fsItalic));
    q.setUnderline(inSet(font.style(), fsUnderline));
    q.setStrikeOut(inSet(font.style(), fsStrikeOut));
    return q;
}

namespace {

// The system colours, by index, as a classic light desktop theme draws them.
constexpr std::array<QRgb, 31> systemColors{
    qRgb(200, 200, 200), // scroll bar
    qRgb(0, 0, 0),       // background
    qRgb(153, 180, 209), // active caption
    qRgb(191, 205, 219), // inactive caption
    qRgb(240, 240, 240), // menu
    qRgb(255, 255, 255), // window
    qRgb(100, 100, 100), // window frame
    qRgb(0, 0, 0),       // menu text
    qRgb(0, 0, 0),       // window text
    qRgb(0, 0, 0),       // caption text
    qRgb(180, 180, 180), // active border
    qRgb(244, 247, 252), // inactive border
    qRgb(171, 171, 171), // application work space
    qRgb(0, 120, 215),   // highlight
    qRgb(255, 255, 255), // highlight text
    qRgb(240, 240, 240), // button face
    qRgb(160, 160, 160), // button shadow
    qRgb(109, 109, 109), // grey text
    qRgb(0, 0, 0),       // button text
    qRgb(0, 0, 0),       // inactive caption text
    qRgb(255, 255, 255), // button highlight
    qRgb(105, 105, 105), // 3D dark shadow
    qRgb(227, 227, 227), // 3D light
    qRgb(0, 0, 0),       // info text
    qRgb(255, 255, 225), // info background
    qRgb(0, 0, 0),       // (unused)
    qRgb(0, 102, 204),   // hot light
    qRgb(185, 209, 234), // gradient active caption
    qRgb(215, 228, 242), // gradient inactive caption
    qRgb(0, 120, 215),   // menu highlight
    qRgb(240, 240, 240), // menu bar
};

} // namespace

QColor toQColor(std::int32_t color)
{
    auto u = static_cast<std::uint32_t>(color);
    if ((u & 0xFF000000u) == 0xFF000000u) {
        std::uint32_t index = u & 0xFF;
        return QColor(index < systemColors.size() ? systemColors[index] : qRgb(0, 0, 0));
    }
    if (color == colors::clNone || color == colors::clDefault)
        return QColor();
    return QColor(static_cast<int>(u & 0xFF), static_cast<int>((u >> 8) & 0xFF), static_cast<int>((u >> 16) & 0xFF));
}

void applyTextColors(QWidget& widget, const TFont& font, std::int32_t background)
{
    // The controls of a window mostly take the same colours over the same
    // palette: the palette made last serves the next control alike, shared
    // rather than made again (a palette made anew costs a copy of all its
    // colours).
    struct Made {
        QPalette from;
        std::int32_t text = 0;
        std::int32_t base = 0;
        QPalette palette;
    };
    static Made* last = nullptr;
    const QPalette& from = widget.palette();
    if (last && last->text == font.color() && last->base == background && last->from.resolveMask() == from.resolveMask() &&
        last->from == from) {
        widget.setPalette(last->palette);
        return;
    }
    QPalette palette = from;
    if (QColor text = toQColor(font.color()); text.isValid())
        palette.setColor(QPalette::Text, text);
    if (QColor base = toQColor(background); base.isValid())
        palette.setColor(QPalette::Base, base);
    if (!last) {
        last = new Made;
        qAddPostRoutine([] {
            delete last;
            last = nullptr;
        });
    }
    *last = Made{from, font.color(), background, palette};
    widget.setPalette(palette);
}

std::int32_t fromQColor(const QColor& color)
{
    return color.red() + 256 * color.green() + 65536 * color.blue();
}

QRect toQRect(long long left, long long top, long long width, long long height)
{
    // Qt's largest widget size, and as far off on either side as that.
    constexpr long long most = QWIDGETSIZE_MAX;
    return QRect(static_cast<int>(std::clamp(left, -most, most)), static_cast<int>(std::clamp(top, -most, most)),
                 static_cast<int>(std::clamp(width, 0LL, most)), static_cast<int>(std::clamp(height, 0LL, most)));
}

} // namespace velmora::platform
