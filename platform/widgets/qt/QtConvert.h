#pragma once

#include "platform/model/TFont.h"

#include <QColor>
#include <QFont>
#include <QRect>
#include <QString>

class QWidget;

#include <string>
#include <string_view>

namespace velmora::platform {

// Where single-byte text and the component model meet Qt. Text goes through
// the system code page unless a character set's own code page is named.
QString toQString(std::string_view bytes);
QString toQString(std::string_view bytes, int charset);
std::string fromQString(const QString& text);

// How a control draws its text: through the system code page (the memo,
// edit fields, buttons) or through its font's character set (a label).
enum class DrawnText { SystemCodePage, FontCharset };
// The Qt font of a component's font: its face, else the installed face that
// stands in for it, and only for text drawn through an Arabic character set,
// a face that has the Arabic letters.
QFont toQFont(const TFont& font, DrawnText drawn = DrawnText::SystemCodePage);
QColor toQColor(std::int32_t color);
// A rectangle as Qt can hold it: places and sizes brought into the range Qt
// gives widgets (a QRect keeps its right edge, which an int place and size
// near the ends of int's range would overflow).
QRect toQRect(long long left, long long top, long long width, long long height);
// Gives a text widget its font's colour for the text and `background` for
// its base.
void applyTextColors(QWidget& widget, const TFont& font, std::int32_t background);
std::int32_t fromQColor(const QColor& color);

} // namespace velmora::platform
