#pragma once

// A person in front of the offscreen screen: answers the modal windows that a
// command opens, one planned step per window and in order, through the real
// widgets (buttons clicked, a name typed into the file dialog's field and
// Enter pressed), and notes what each window showed.

#include "platform/widgets/qt/QtConvert.h"
#include "tests/support/ModalDriver.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QListWidget>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace velmora::test {

// One modal window as the person saw it.
struct Seen {
    enum class Kind { Box, OpenDialog, SaveDialog, Other };
    Kind kind = Kind::Other;
    std::string caption;
    // A box's text, or the name a file dialog proposed in its name field.
    std::string text;
    // A box's button captions, left to right; a file dialog's filter shown.
    std::vector<std::string> buttons;
    bool icon = false;
};

inline const char* kindName(Seen::Kind kind)
{
    switch (kind) {
    case Seen::Kind::Box: return "box";
    case Seen::Kind::OpenDialog: return "open dialog";
    case Seen::Kind::SaveDialog: return "save dialog";
    case Seen::Kind::Other: return "window";
    }
    return "?";
}

class Person {
public:
    // Clicks the button so captioned in the next message box.
    Person& clicks(const std::string& caption)
    {
        return plan(Seen::Kind::Box, [caption](QDialog& box) {
            for (QPushButton* button : box.findChildren<QPushButton*>()) {
                if (button->text() == QString::fromLatin1(caption)) {
                    button->click();
                    return;
                }
            }
            ADD_FAILURE() << "no button \"" << caption << "\" in the box";
            box.reject();
        });
    }
    // Presses a key (Enter, Escape) in the next message box, where the focus is.
    Person& presses(int key)
    {
        return plan(Seen::Kind::Box, [key](QDialog& box) { press(box, key); });
    }
    // Closes the next message box with its close box.
    Person& closesTheBox()
    {
        return plan(Seen::Kind::Box, [](QDialog& box) { box.close(); });
    }
    // Types `name` (single-byte text) into the next file dialog's name field,
    // picks filter `filter` (1 is the first) when given, and presses Enter.
    Person& chooses(Seen::Kind dialog, const std::string& name, int filter = 0)
    {
        return typesName(dialog, platform::toQString(name), filter);
    }
    // The same with any Unicode text, as a keyboard or an input method
    // enters it.
    Person& typesName(Seen::Kind dialog, const QString& name, int filter = 0)
    {
        return plan(dialog, [name, filter](QDialog& d) {
            auto& files = static_cast<QFileDialog&>(d);
            if (filter > 0)
                files.selectNameFilter(files.nameFilters().value(filter - 1));
            QLineEdit* field = nameField(files);
            field->setText(name);
            press(*field, Qt::Key_Return);
        });
    }
    Person& opens(const std::string& name) { return chooses(Seen::Kind::OpenDialog, name); }
    // Picks `shown` with a double click in the next file dialog's list of
    // names that are not UTF-8.
    Person& picksUnlisted(Seen::Kind dialog, const QString& shown)
    {
        return plan(dialog, [shown](QDialog& d) {
            auto* list = d.findChild<QListWidget*>(QStringLiteral("unlistedNames"));
            const QList<QListWidgetItem*> items =
                list && list->isVisible() ? list->findItems(shown, Qt::MatchExactly) : QList<QListWidgetItem*>();
            if (items.isEmpty()) {
                ADD_FAILURE() << "no name \"" << shown.toStdString() << "\" in the dialog's list";
                d.reject();
                return;
            }
            emit list->itemActivated(items.first());
        });
    }
    Person& savesAs(const std::string& name, int filter = 0) { return chooses(Seen::Kind::SaveDialog, name, filter); }
    // Cancels the next file dialog.
    Person& cancels(Seen::Kind dialog)
    {
        return plan(dialog, [](QDialog& d) { d.reject(); });
    }
    // Answers the next error box with OK.
    Person& dismissesError() { return clicks("OK"); }

    // Runs `command`, doing the planned steps as the windows open. A window
    // no step expects is noted and closed; a step that finds no window is
    // reported. Returns what the windows showed.
    const std::vector<Seen>& watch(const std::function<void()>& command)
    {
        m_seen.clear();
        m_answered.clear();
        m_sawProgress = false;
        {
            const ModalWatch watch(5, [this](QWidget& modal) { look(modal); });
            command();
        }
        for (const Step& step : m_steps)
            ADD_FAILURE() << "the person waited in vain for a " << kindName(step.kind);
        m_steps.clear();
        return m_seen;
    }

    const std::vector<Seen>& seen() const { return m_seen; }
    // Whether a large load's progress box was up during the last command.
    bool sawProgress() const { return m_sawProgress; }

    static QLineEdit* nameField(QFileDialog& d) { return d.findChild<QLineEdit*>(QStringLiteral("fileNameEdit")); }

private:
    struct Step {
        Seen::Kind kind;
        std::function<void(QDialog&)> act;
    };

    Person& plan(Seen::Kind kind, std::function<void(QDialog&)> act)
    {
        m_steps.push_back({kind, std::move(act)});
        return *this;
    }

    static void press(QWidget& window, int key)
    {
        QWidget* target = window.focusWidget() ? window.focusWidget() : &window;
        QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(target, &down);
        QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier);
        QApplication::sendEvent(target, &up);
    }

    static Seen describe(QDialog& window)
    {
        Seen seen;
        seen.caption = platform::fromQString(window.windowTitle());
        if (auto* files = qobject_cast<QFileDialog*>(&window)) {
            seen.kind = files->acceptMode() == QFileDialog::AcceptSave ? Seen::Kind::SaveDialog
                                                                       : Seen::Kind::OpenDialog;
            seen.text = platform::fromQString(nameField(*files)->text());
            seen.buttons.push_back(platform::fromQString(files->selectedNameFilter()));
            return seen;
        }
        // The save dialog's question before replacing a file.
        if (auto* box = qobject_cast<QMessageBox*>(&window)) {
            seen.kind = Seen::Kind::Box;
            seen.text = platform::fromQString(box->text());
            for (QAbstractButton* button : box->buttons())
                seen.buttons.push_back(platform::fromQString(button->text()));
            return seen;
        }
        if (window.objectName() != QLatin1String("VelmoraMessageBox"))
            return seen;
        seen.kind = Seen::Kind::Box;
        if (auto* text = window.findChild<QLabel*>(QStringLiteral("text")))
            seen.text = platform::fromQString(text->text());
        for (QLabel* label : window.findChildren<QLabel*>())
            seen.icon = seen.icon || !label->pixmap().isNull();
        for (QPushButton* button : window.findChildren<QPushButton*>())
            seen.buttons.push_back(platform::fromQString(button->text()));
        return seen;
    }

    void look(QWidget& modal)
    {
        auto* window = qobject_cast<QDialog*>(&modal);
        // A large load's progress box needs no answer.
        if (!window)
            return;
        if (window->objectName() == QLatin1String("VelmoraProgress")) {
            m_sawProgress = true;
            return;
        }
        // A window answered before shows again for a moment while a further
        // one it opened closes (a file dialog finishing after the question
        // it asked); with nothing more planned, it is waited for to close.
        const bool finishing = m_steps.empty() && m_answered.contains(window);
        if (window == m_handled || finishing) {
            // A window that stays open after its answer would hang the test.
            if (m_since.elapsed() > stuckAfterMs) {
                ADD_FAILURE() << "a " << kindName(m_seen.back().kind) << " stayed open after its answer";
                window->reject();
            }
            return;
        }
        m_handled = window;
        m_answered.append(window);
        m_since.start();
        Seen seen = describe(*window);
        m_seen.push_back(seen);
        if (m_steps.empty() || m_steps.front().kind != seen.kind) {
            ADD_FAILURE() << "an unexpected " << kindName(seen.kind) << " \"" << seen.text << "\"";
            window->reject();
            return;
        }
        Step step = std::move(m_steps.front());
        m_steps.pop_front();
        // Acted on once this poll has returned: an answer that opens a
        // further modal window (the save dialog's question) must find the
        // poll free to answer that one too.
        QTimer::singleShot(0, window, [act = std::move(step.act), target = QPointer<QDialog>(window)] {
            if (target)
                act(*target);
        });
    }

    static constexpr qint64 stuckAfterMs = 5000;

    std::deque<Step> m_steps;
    std::vector<Seen> m_seen;
    QPointer<QDialog> m_handled;
    QList<QDialog*> m_answered;
    QElapsedTimer m_since;
    bool m_sawProgress = false;
};

} // namespace velmora::test
