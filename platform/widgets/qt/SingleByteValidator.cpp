#include "platform/widgets/qt/SingleByteValidator.h"

#include "platform/widgets/qt/QtConvert.h"

namespace velmora::platform {

QValidator::State SingleByteValidator::validate(QString& input, int& position) const
{
    const QString reduced = toQString(fromQString(input));
    if (reduced != input) {
        // A character outside the BMP is two code units but one '?', so the
        // caret moves back by what the text before it lost.
        const int before = static_cast<int>(toQString(fromQString(input.left(position))).size());
        input = reduced;
        position = before;
    }
    return Acceptable;
}

} // namespace velmora::platform
