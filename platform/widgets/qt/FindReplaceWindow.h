#pragma once

#include <QDialog>
#include <QString>

#include <functional>

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace velmora::platform {

// The modeless find or replace window, in French. It shows a state it is
// given and reports its buttons; it keeps nothing of its own between
// openings. Cancel and the close box hide it.
class FindReplaceWindow : public QDialog {
public:
    enum class Kind { Find, Replace };
    enum class Action { FindNext, Replace, ReplaceAll };

    struct State {
        QString findText;
        QString replaceText;
        bool down = true;
        bool matchCase = false;
        bool wholeWord = false;
    };
    // Which choices the window shows and which it lets the person change.
    struct Choices {
        bool showMatchCase = true;
        bool showWholeWord = true;
        bool showDirection = true;
        bool enableMatchCase = true;
        bool enableWholeWord = true;
        bool enableDirection = true;
    };

    FindReplaceWindow(Kind kind, QWidget* parent);

    void setState(const State& state, const Choices& choices);
    State state() const;

    void setOnAction(std::function<void(Action)> onAction) { m_onAction = std::move(onAction); }
    // Called with the window's position whenever it is closed.
    void setOnClosed(std::function<void(QPoint)> onClosed) { m_onClosed = std::move(onClosed); }

protected:
    void hideEvent(QHideEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QPushButton* addButton(const QString& caption, const char* objectName, Action action);
    void updateButtons();

    QLineEdit* m_find;
    QLineEdit* m_replace = nullptr;
    QCheckBox* m_wholeWord;
    QCheckBox* m_matchCase;
    QGroupBox* m_direction = nullptr;
    QRadioButton* m_up = nullptr;
    QRadioButton* m_down = nullptr;
    QPushButton* m_findNext = nullptr;
    QPushButton* m_replaceOne = nullptr;
    QPushButton* m_replaceAll = nullptr;
    std::function<void(Action)> m_onAction;
    std::function<void(QPoint)> m_onClosed;
};

} // namespace velmora::platform
