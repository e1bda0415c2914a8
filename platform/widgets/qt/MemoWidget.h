#pragma once

#include <QPlainTextEdit>

namespace velmora::platform {

// The Qt plain-text control behind a TMemo. Text enters the document only
// as single bytes: every way in (keys, input methods, paste, drop) reduces
// it to the system code page first, so that a character the page lacks
// shows as '?' at once and the change stays one undo step. What goes out to
// the clipboard or a drag is exactly the selected characters. It also leaves
// Enter to the window when the memo does not take it.
class MemoWidget : public QPlainTextEdit {
public:
    explicit MemoWidget(QWidget* parent = nullptr);

    void setWantReturns(bool want) { m_wantReturns = want; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;
    QMimeData* createMimeDataFromSelection() const override;

private:
    bool m_wantReturns = true;
};

} // namespace velmora::platform
