/*
 * Builds the search controls for either kind of window, moves a State into and out of them, and
 * turns clicks into callbacks. The constructor leaves the controls that belong only to the other
 * kind null, so later methods test those pointers before use. setState fills the window, a click
 * on an action button reaches m_onAction, and state() reads the current choices back. Edits to the
 * search field drive updateButtons, and a hide that the window system did not cause ends in
 * m_onClosed.
 */
#include "platform/widgets/qt/FindReplaceWindow.h"

#include "platform/widgets/qt/SingleByteValidator.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

#include <vector>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace velmora::platform {

namespace {

// The component keeps at most this many characters of each text.
constexpr int maxTextLength = 255;

// The letter after the "&" of a label's or a button's caption, lower case;
// none for other controls.
QChar accessLetter(const QWidget* control)
{
    QString text;
    if (auto* label = qobject_cast<const QLabel*>(control))
        text = label->text();
    else if (auto* button = qobject_cast<const QAbstractButton*>(control))
        text = button->text();
    // In "Remp&lacer" the ampersand is at index 4, so the result is 'l'. A caption without an
    // ampersand, or with one as its last character, gives the null QChar.
    const int amp = text.indexOf(QLatin1Char('&'));
    return amp >= 0 && amp + 1 < text.size() ? text.at(amp + 1).toLower() : QChar();
}

QLineEdit* textField(const char* objectName)
{
    auto* field = new QLineEdit;
    field->setObjectName(QLatin1String(objectName));
    field->setMaxLength(maxTextLength);
    // The field is the validator's parent and deletes it. The field itself has no parent until a
    // layout of the window takes it.
    field->setValidator(new SingleByteValidator(field));
    field->setMinimumWidth(180);
    return field;
}

} // namespace

FindReplaceWindow::FindReplaceWindow(Kind kind, QWidget* parent) : QDialog(parent)
{
    const bool replace = kind == Kind::Replace;
    setWindowTitle(replace ? QStringLiteral("Remplacer") : QStringLiteral("Rechercher"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setModal(false);

    m_find = textField("findText");
    m_wholeWord = new QCheckBox(QStringLiteral("&Mot entier"));
    m_wholeWord->setObjectName(QStringLiteral("wholeWord"));
    m_matchCase = new QCheckBox(QStringLiteral("Respecter la &casse"));
    m_matchCase->setObjectName(QStringLiteral("matchCase"));

    auto* grid = new QGridLayout(this);
    auto* findLabel = new QLabel(QStringLiteral("&Rechercher :"));
    findLabel->setBuddy(m_find);
    grid->addWidget(findLabel, 0, 0);
    grid->addWidget(m_find, 0, 1, 1, 2);
    m_findNext = addButton(QStringLiteral("&Suivant"), "findNext", Action::FindNext);
    m_findNext->setDefault(true);
    grid->addWidget(m_findNext, 0, 3);

    auto* cancel = new QPushButton(QStringLiteral("&Annuler"));
    cancel->setObjectName(QStringLiteral("cancel"));
    cancel->setAutoDefault(false);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    if (replace) {
        m_replace = textField("replaceText");
        auto* replaceLabel = new QLabel(QStringLiteral("Remplacer &par :"));
        replaceLabel->setBuddy(m_replace);
        grid->addWidget(replaceLabel, 1, 0);
        grid->addWidget(m_replace, 1, 1, 1, 2);
        m_replaceOne = addButton(QStringLiteral("Remp&lacer"), "replace", Action::Replace);
        grid->addWidget(m_replaceOne, 1, 3);
        grid->addWidget(m_wholeWord, 2, 0, 1, 3);
        m_replaceAll = addButton(QStringLiteral("Remplacer &tout"), "replaceAll", Action::ReplaceAll);
        grid->addWidget(m_replaceAll, 2, 3);
        grid->addWidget(m_matchCase, 3, 0, 1, 3);
        grid->addWidget(cancel, 3, 3);
    } else {
        m_direction = new QGroupBox(QStringLiteral("Direction"));
        m_up = new QRadioButton(QStringLiteral("&Haut"));
        m_up->setObjectName(QStringLiteral("up"));
        m_down = new QRadioButton(QStringLiteral("&Bas"));
        m_down->setObjectName(QStringLiteral("down"));
        auto* directionLayout = new QHBoxLayout(m_direction);
        directionLayout->addWidget(m_up);
        directionLayout->addWidget(m_down);
        auto* checks = new QVBoxLayout;
        checks->addWidget(m_wholeWord);
        checks->addWidget(m_matchCase);
        grid->addLayout(checks, 1, 0, 2, 2);
        grid->addWidget(m_direction, 1, 2, 2, 1);
        grid->addWidget(cancel, 1, 3);
    }
    // The window keeps to its layout's size hint, so it shrinks or grows when setState hides or
    // shows choices, and it cannot be resized by hand.
    grid->setSizeConstraint(QLayout::SetFixedSize);

    // Tab goes through the fields and choices first, then the buttons.
    std::vector<QWidget*> chain{m_find};
    if (m_replace)
        chain.push_back(m_replace);
    chain.insert(chain.end(), {m_wholeWord, m_matchCase});
    if (m_direction)
        chain.insert(chain.end(), {m_up, m_down});
    chain.push_back(m_findNext);
    if (m_replace)
        chain.insert(chain.end(), {m_replaceOne, m_replaceAll});
    chain.push_back(cancel);
    // setTabOrder needs both widgets in the same window, so this runs after the layouts have given
    // every control its parent. Each call links one neighbouring pair of the chain.
    for (std::size_t i = 1; i < chain.size(); ++i)
        QWidget::setTabOrder(chain[i - 1], chain[i]);

    connect(m_find, &QLineEdit::textChanged, this, [this] { updateButtons(); });
    // The field starts empty and has sent no textChanged yet, so this call is what first disables
    // the action buttons.
    updateButtons();
}

QPushButton* FindReplaceWindow::addButton(const QString& caption, const char* objectName, Action action)
{
    auto* button = new QPushButton(caption);
    button->setObjectName(QLatin1String(objectName));
    // Push buttons in a dialog are auto-default unless told otherwise. With that left on, a
    // focused button would take Enter away from "Suivant", the default button.
    button->setAutoDefault(false);
    // m_onAction is read at the time of the click, so it can be set or replaced after
    // construction; without one the click does nothing.
    connect(button, &QPushButton::clicked, this, [this, action] {
        if (m_onAction)
            m_onAction(action);
    });
    return button;
}

// Nothing can be searched for without a text, so the action buttons wait
// for one.
void FindReplaceWindow::updateButtons()
{
    const bool any = !m_find->text().isEmpty();
    // In the find window only m_findNext exists and the other two are null.
    for (QPushButton* b : {m_findNext, m_replaceOne, m_replaceAll}) {
        if (b)
            b->setEnabled(any);
    }
}

void FindReplaceWindow::setState(const State& state, const Choices& choices)
{
    // A text that differs emits textChanged and so runs updateButtons. An equal text emits
    // nothing, and the buttons already match it.
    m_find->setText(state.findText);
    // With the old text selected, the first character typed replaces it.
    m_find->selectAll();
    if (m_replace)
        m_replace->setText(state.replaceText);
    // The value is set even when the choice is hidden or disabled, so state() hands it back
    // unchanged.
    m_matchCase->setChecked(state.matchCase);
    m_matchCase->setVisible(choices.showMatchCase);
    m_matchCase->setEnabled(choices.enableMatchCase);
    m_wholeWord->setChecked(state.wholeWord);
    m_wholeWord->setVisible(choices.showWholeWord);
    m_wholeWord->setEnabled(choices.enableWholeWord);
    // The two radio buttons share a parent and are auto-exclusive, so checking one clears the
    // other.
    if (m_direction) {
        (state.down ? m_down : m_up)->setChecked(true);
        m_direction->setVisible(choices.showDirection);
        m_direction->setEnabled(choices.enableDirection);
    }
    m_find->setFocus(Qt::OtherFocusReason);
}

FindReplaceWindow::State FindReplaceWindow::state() const
{
    State s;
    s.findText = m_find->text();
    if (m_replace)
        s.replaceText = m_replace->text();
    // The replace window has no direction choice and reports down.
    s.down = !m_down || m_down->isChecked();
    s.matchCase = m_matchCase->isChecked();
    s.wholeWord = m_wholeWord->isChecked();
    return s;
}

// A control's access letter works with Alt anywhere in the window (Qt's
// own mnemonics) and without it wherever the focus is on no text field: a
// letter that the focused button or choice leaves alone comes here.
void FindReplaceWindow::keyPressEvent(QKeyEvent* event)
{
    // Shift and the keypad flag are ignored, so "M" works like "m"; Ctrl, Alt or Meta leaves the
    // key to QDialog.
    const Qt::KeyboardModifiers mods = event->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier);
    if (mods == Qt::NoModifier && !event->text().isEmpty()) {
        const QChar letter = event->text().at(0).toLower();
        // The search is recursive, so it also finds the radio buttons inside the group box. It
        // stops at the first usable match, so access letters must differ within one window. With
        // the focus on a check box, "L" in the replace window becomes 'l', matches "Remp&lacer"
        // and reports Action::Replace.
        for (QWidget* control : findChildren<QWidget*>()) {
            if (!control->isVisible() || !control->isEnabled() || accessLetter(control) != letter)
                continue;
            if (auto* label = qobject_cast<QLabel*>(control); label && label->buddy()) {
                label->buddy()->setFocus(Qt::ShortcutFocusReason);
            } else if (auto* button = qobject_cast<QAbstractButton*>(control)) {
                // click() does not move the focus, so it is set first. The click toggles a check
                // box, selects a radio button or runs a push button's action.
                button->setFocus(Qt::ShortcutFocusReason);
                button->click();
            } else {
                // A label without a buddy has nothing to focus, so the search goes on.
                continue;
            }
            event->accept();
            return;
        }
    }
    // Enter and Escape match no access letter and arrive here, where QDialog presses the default
    // button or rejects.
    QDialog::keyPressEvent(event);
}

void FindReplaceWindow::hideEvent(QHideEvent* event)
{
    // "Annuler", Escape and the close box all end in a hide, so this one place reports them all.
    QDialog::hideEvent(event);
    // A window hidden by the system (its owner minimised) is still open.
    if (!event->spontaneous() && m_onClosed)
        m_onClosed(pos());
}

} // namespace velmora::platform
