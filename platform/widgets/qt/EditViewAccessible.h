#pragma once

#include <QAccessibleWidget>

namespace velmora::platform {

class EditView;

// What screen readers see of an edit view: an editable multi-line text with
// its caret and selection. Offsets are the document's byte positions, one
// character each (a line break two, "\r\n").
class EditViewAccessible : public QAccessibleWidget, public QAccessibleTextInterface,
                           public QAccessibleEditableTextInterface {
public:
    explicit EditViewAccessible(EditView* view);

    void* interface_cast(QAccessible::InterfaceType type) override;
    QAccessible::State state() const override;
    QString text(QAccessible::Text type) const override;

    void selection(int selectionIndex, int* startOffset, int* endOffset) const override;
    int selectionCount() const override;
    void addSelection(int startOffset, int endOffset) override;
    void removeSelection(int selectionIndex) override;
    void setSelection(int selectionIndex, int startOffset, int endOffset) override;
    int cursorPosition() const override;
    void setCursorPosition(int position) override;
    QString text(int startOffset, int endOffset) const override;
    int characterCount() const override;
    QRect characterRect(int offset) const override;
    int offsetAtPoint(const QPoint& point) const override;
    void scrollToSubstring(int startIndex, int endIndex) override;
    QString attributes(int offset, int* startOffset, int* endOffset) const override;
    // Read from the document around the offset alone, by display lines for
    // lines: the time does not grow with the document.
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                             int* endOffset) const override;
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                            int* endOffset) const override;
    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                         int* endOffset) const override;

    void deleteText(int startOffset, int endOffset) override;
    void insertText(int offset, const QString& text) override;
    void replaceText(int startOffset, int endOffset, const QString& text) override;

private:
    EditView* view() const;
    std::size_t clamped(int offset) const;
    struct Range {
        std::size_t from;
        std::size_t to;
    };
    // The unit of `boundary` holding `position`, at most a bounded stretch
    // around it; empty at the text's end.
    Range unitAt(std::size_t position, QAccessible::TextBoundaryType boundary) const;
    QString answer(Range range, int* startOffset, int* endOffset) const;
};

// Makes Qt's accessibility ask EditViewAccessible for every edit view; done
// once however many views there are.
void installEditViewAccessibility();

} // namespace velmora::platform
