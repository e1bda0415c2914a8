#include "platform/widgets/qt/LabelWidget.h"

#include <QMouseEvent>

namespace velmora::platform {

LabelWidget::LabelWidget(QWidget* parent) : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    // The caption starts at the left edge also when it is Arabic text: the
    // label reads left to right, whatever its text.
    setAlignment(Qt::AlignLeft | Qt::AlignAbsolute | Qt::AlignTop);
}

void LabelWidget::mouseReleaseEvent(QMouseEvent* event)
{
    QLabel::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && m_onClick)
        m_onClick();
}

} // namespace velmora::platform
