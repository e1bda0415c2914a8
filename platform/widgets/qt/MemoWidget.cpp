#include "platform/widgets/qt/MemoWidget.h"

#include "platform/widgets/qt/MemoText.h"

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>

namespace velmora::platform {

MemoWidget::MemoWidget(QWidget* parent) : QPlainTextEdit(parent) {}

void MemoWidget::keyPressEvent(QKeyEvent* event)
{
    // Without WantReturns, Enter belongs to the window (its default button);
    // Ctrl+Enter still breaks the line.
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && !m_wantReturns && !(event->modifiers() & Qt::ControlModifier)) {
        event->ignore();
        return;
    }
    const QString text = event->text();
    const QString kept = memotext::entering(text);
    if (kept == text) {
        QPlainTextEdit::keyPressEvent(event);
        return;
    }
    QKeyEvent converted(event->type(), event->key(), event->modifiers(), event->nativeScanCode(),
                        event->nativeVirtualKey(), event->nativeModifiers(), kept, event->isAutoRepeat(),
                        static_cast<quint16>(event->count()));
    QPlainTextEdit::keyPressEvent(&converted);
    event->setAccepted(converted.isAccepted());
}

void MemoWidget::inputMethodEvent(QInputMethodEvent* event)
{
    const QString commit = event->commitString();
    const QString kept = memotext::entering(commit);
    if (kept == commit) {
        QPlainTextEdit::inputMethodEvent(event);
        return;
    }
    QInputMethodEvent converted(event->preeditString(), event->attributes());
    converted.setCommitString(kept, event->replacementStart(), event->replacementLength());
    QPlainTextEdit::inputMethodEvent(&converted);
    event->setAccepted(converted.isAccepted());
}

void MemoWidget::insertFromMimeData(const QMimeData* source)
{
    // Only the plain text of what is pasted or dropped enters.
    if (source && source->hasText())
        insertPlainText(memotext::entering(source->text()));
}

QMimeData* MemoWidget::createMimeDataFromSelection() const
{
    // The selected characters exactly: Qt's own export turns no-break spaces
    // into plain ones.
    auto* data = new QMimeData;
    data->setText(memotext::forClipboard(textCursor().selectedText()));
    return data;
}

} // namespace velmora::platform
