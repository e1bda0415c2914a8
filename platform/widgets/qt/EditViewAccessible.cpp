#include "platform/widgets/qt/EditViewAccessible.h"

#include "platform/widgets/qt/QtConvert.h"
#include "platform/widgets/qt/EditView.h"

#include <algorithm>

namespace velmora::platform {

namespace {

QAccessibleInterface* editViewFactory(const QString&, QObject* object)
{
    if (auto* view = qobject_cast<EditView*>(object))
        return new EditViewAccessible(view);
    return nullptr;
}

} // namespace

void installEditViewAccessibility()
{
    static const bool installed = [] {
        QAccessible::installFactory(editViewFactory);
        return true;
    }();
    (void)installed;
}

EditViewAccessible::EditViewAccessible(EditView* view) : QAccessibleWidget(view, QAccessible::EditableText) {}

EditView* EditViewAccessible::view() const { return static_cast<EditView*>(widget()); }

std::size_t EditViewAccessible::clamped(int offset) const
{
    return std::min(static_cast<std::size_t>(std::max(offset, 0)), view()->model().size());
}

void* EditViewAccessible::interface_cast(QAccessible::InterfaceType type)
{
    if (type == QAccessible::TextInterface)
        return static_cast<QAccessibleTextInterface*>(this);
    if (type == QAccessible::EditableTextInterface)
        return static_cast<QAccessibleEditableTextInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
}

QAccessible::State EditViewAccessible::state() const
{
    QAccessible::State s = QAccessibleWidget::state();
    s.multiLine = true;
    s.editable = !view()->isReadOnly();
    s.readOnly = view()->isReadOnly();
    s.selectableText = true;
    return s;
}

QString EditViewAccessible::text(QAccessible::Text type) const
{
    if (type == QAccessible::Value)
        return toQString(view()->model().text());
    return QAccessibleWidget::text(type);
}

void EditViewAccessible::selection(int selectionIndex, int* startOffset, int* endOffset) const
{
    const edit::EditModel& model = view()->model();
    if (selectionIndex != 0 || !model.hasSelection()) {
        *startOffset = *endOffset = 0;
        return;
    }
    *startOffset = static_cast<int>(model.selectionStart());
    *endOffset = static_cast<int>(model.selectionEnd());
}

int EditViewAccessible::selectionCount() const { return view()->model().hasSelection() ? 1 : 0; }

void EditViewAccessible::addSelection(int startOffset, int endOffset) { setSelection(0, startOffset, endOffset); }

void EditViewAccessible::removeSelection(int selectionIndex)
{
    if (selectionIndex == 0)
        view()->select(view()->model().caret(), view()->model().caret());
}

void EditViewAccessible::setSelection(int selectionIndex, int startOffset, int endOffset)
{
    if (selectionIndex == 0)
        view()->select(clamped(startOffset), clamped(endOffset));
}

int EditViewAccessible::cursorPosition() const { return static_cast<int>(view()->model().caret()); }

void EditViewAccessible::setCursorPosition(int position) { view()->select(clamped(position), clamped(position)); }

QString EditViewAccessible::text(int startOffset, int endOffset) const
{
    const std::size_t from = clamped(startOffset);
    return toQString(view()->model().textOf(from, std::max(from, clamped(endOffset))));
}

int EditViewAccessible::characterCount() const { return static_cast<int>(view()->model().size()); }

QRect EditViewAccessible::characterRect(int offset) const
{
    const QRect local = view()->characterRect(clamped(offset));
    return QRect(view()->viewport()->mapToGlobal(local.topLeft()), local.size());
}

int EditViewAccessible::offsetAtPoint(const QPoint& point) const
{
    const QPoint local = view()->viewport()->mapFromGlobal(point);
    if (!view()->viewport()->rect().contains(local))
        return -1;
    return static_cast<int>(view()->positionAt(local));
}

void EditViewAccessible::scrollToSubstring(int startIndex, int)
{
    view()->select(clamped(startIndex), clamped(startIndex));
}

QString EditViewAccessible::attributes(int, int* startOffset, int* endOffset) const
{
    *startOffset = 0;
    *endOffset = characterCount();
    return {};
}

void EditViewAccessible::deleteText(int startOffset, int endOffset) { replaceText(startOffset, endOffset, {}); }

void EditViewAccessible::insertText(int offset, const QString& text) { replaceText(offset, offset, text); }

void EditViewAccessible::replaceText(int startOffset, int endOffset, const QString& text)
{
    if (view()->isReadOnly())
        return;
    view()->select(clamped(startOffset), clamped(endOffset));
    view()->model().replaceSelection(fromQString(text));
    view()->ensureCaretVisible();
}

} // namespace velmora::platform
