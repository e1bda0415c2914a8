#include "platform/widgets/MessageBoxes.h"

#include "platform/widgets/qt/FormWindow.h"
#include "platform/widgets/qt/QtConvert.h"
#include "platform/widgets/TApplication.h"
#include "platform/widgets/TForm.h"

#include <QApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStringList>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace velmora::platform {

namespace {

enum class Icon { None, Question, Error };

struct ButtonRow {
    MessageButton button;
    const char* caption;
    ModalResult answer;
};

constexpr std::array buttonRows{
    ButtonRow{mbYes, "&Yes", ModalResult::Yes},
    ButtonRow{mbNo, "&No", ModalResult::No},
    ButtonRow{mbOK, "OK", ModalResult::OK},
    ButtonRow{mbCancel, "Cancel", ModalResult::Cancel},
};

QWidget* servedWindow();

// A box whose button order, default and escape answers are ours, not the
// style's: Qt's own message box orders buttons by role.
class MessageDialog : public QDialog {
public:
    MessageDialog(const QString& caption, const QString& text, Icon icon, unsigned buttons,
                  ModalResult defaultAnswer = ModalResult::None, const YesNoCaptions* captions = nullptr)
    {
        setObjectName(QStringLiteral("VelmoraMessageBox"));
        setWindowTitle(caption);
        setModal(true);
        // A fixed-size dialog: title and close button, nothing to minimise,
        // maximise or resize.
        setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                       Qt::WindowCloseButtonHint);
        auto* layout = new QVBoxLayout(this);
        layout->setSizeConstraint(QLayout::SetFixedSize);
        auto* body = new QHBoxLayout;
        if (icon != Icon::None) {
            auto* iconLabel = new QLabel(this);
            QStyle::StandardPixmap which =
                icon == Icon::Question ? QStyle::SP_MessageBoxQuestion : QStyle::SP_MessageBoxCritical;
            iconLabel->setPixmap(style()->standardIcon(which).pixmap(32, 32));
            iconLabel->setAlignment(Qt::AlignTop);
            body->addWidget(iconLabel);
        }
        auto* label = new QLabel(text, this);
        label->setObjectName(QStringLiteral("text"));
        label->setTextFormat(Qt::PlainText);
        label->setWordWrap(true);
        // The text takes the width it needs, wrapping only at half the
        // screen's width (a word-wrapping label would otherwise wrap early).
        if (QScreen* screen = TForm::mainWindowScreen()) {
            int half = screen->availableGeometry().width() / 2;
            int needed = label->fontMetrics().boundingRect(QRect(0, 0, half, 10000), Qt::TextWordWrap, text).width();
            label->setMinimumWidth(std::min(needed + 1, half));
            label->setMaximumWidth(half);
        }
        body->addWidget(label, 1);
        layout->addLayout(body);

        auto* row = new QHBoxLayout;
        row->addStretch();
        if (defaultAnswer == ModalResult::None)
            defaultAnswer = (buttons & mbOK) ? ModalResult::OK : ModalResult::Yes;
        m_escape = (buttons & mbCancel) ? ModalResult::Cancel : (buttons & mbNo) ? ModalResult::No : ModalResult::OK;
        for (const ButtonRow& b : buttonRows) {
            if (!(buttons & b.button))
                continue;
            QString label = QString::fromLatin1(b.caption);
            if (captions && b.button == mbYes)
                label = toQString(captions->yes);
            else if (captions && b.button == mbNo)
                label = toQString(captions->no);
            auto* push = new QPushButton(label, this);
            // Enter and Space press the button that has the focus; the
            // default button takes Enter while no other button has it.
            push->setAutoDefault(true);
            m_buttons.push_back(push);
            ModalResult answer = b.answer;
            connect(push, &QPushButton::clicked, this, [this, answer] { done(static_cast<int>(answer)); });
            if (answer == defaultAnswer) {
                push->setDefault(true);
                push->setFocus();
            }
            row->addWidget(push);
        }
        row->addStretch();
        layout->addLayout(row);
        setSizeGripEnabled(false);
        m_frameWatch.setInterval(20);
        connect(&m_frameWatch, &QTimer::timeout, this, [this] { watchFrame(); });
        // The window manager keeps the box with the window it serves: it is
        // minimised and raised with it, never apart. Not the box's parent
        // widget, whose font and colours it would take.
        if (QWidget* served = servedWindow(); served && served->windowHandle()) {
            winId();
            windowHandle()->setTransientParent(served->windowHandle());
        }
    }

    // The close box answers Cancel whatever the buttons.
    void reject() override { done(static_cast<int>(ModalResult::Cancel)); }

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        if (event->key() == Qt::Key_Escape) {
            done(static_cast<int>(m_escape));
            return;
        }
        // A button's access letter, with or without Alt: the box holds no
        // text field that could want the letter.
        Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
        if (mods == Qt::NoModifier || mods == Qt::AltModifier || mods == Qt::ShiftModifier) {
            if (QPushButton* button = buttonWithAccessKey(event->key())) {
                button->click();
                return;
            }
        }
        QDialog::keyPressEvent(event);
    }

    void showEvent(QShowEvent* event) override
    {
        QDialog::showEvent(event);
        m_frame = FormWindow::lastFrame();
        centre();
        // A box without a resize handle may be framed apart from the main
        // window: it is centred again once its own frame is known.
        m_frameWatchTicks = 0;
        m_frameWatch.start();
    }

private:
    QPushButton* buttonWithAccessKey(int key) const
    {
        if (key < Qt::Key_A || key > Qt::Key_Z)
            return nullptr;
        for (QPushButton* button : m_buttons) {
            QString text = button->text();
            int amp = text.indexOf(QLatin1Char('&'));
            if (amp >= 0 && amp + 1 < text.size() && text.at(amp + 1).toUpper().unicode() == key)
                return button;
        }
        return nullptr;
    }

    // Centred on the main window's screen, the whole frame: the box's own
    // once known, until then the one the window manager drew last.
    void centre()
    {
        QScreen* screen = TForm::mainWindowScreen();
        if (!screen)
            return;
        const QRect area = screen->availableGeometry();
        const FrameExtents f = m_frame;
        const Rect outer = centredIn({area.x(), area.y(), area.width(), area.height()}, width() + f.left + f.right,
                                     height() + f.top + f.bottom);
        // The client area's place: what move() takes changes once the
        // window is framed.
        setGeometry(outer.left + f.left, outer.top + f.top, width(), height());
    }

    void watchFrame()
    {
        if (++m_frameWatchTicks >= 50)
            m_frameWatch.stop();
        QWindow* handle = windowHandle();
        if (!handle || !handle->isExposed())
            return;
        const QMargins m = handle->frameMargins();
        const FrameExtents f{m.left(), m.top(), m.right(), m.bottom()};
        if (f == m_frame)
            return;
        m_frame = f;
        centre();
        m_frameWatch.stop();
    }

    ModalResult m_escape = ModalResult::Cancel;
    std::vector<QPushButton*> m_buttons;
    FrameExtents m_frame;
    QTimer m_frameWatch;
    int m_frameWatchTicks = 0;
};

// The window a box serves: the program's active window (the dialog that
// raised the box, say), else the main window while it is shown.
QWidget* servedWindow()
{
    if (QWidget* active = QApplication::activeWindow())
        return active;
    TApplication* app = TApplication::instance();
    TForm* main = app ? app->mainForm() : nullptr;
    if (main && main->widget() && main->widget()->isVisible())
        return main->widget();
    return nullptr;
}

QString applicationTitle()
{
    TApplication* app = TApplication::instance();
    return toQString(app ? app->title() : std::string());
}

} // namespace

namespace {

ModalResult showBox(std::string_view text, MessageKind kind, unsigned buttons, ModalResult defaultAnswer,
                    const YesNoCaptions* captions)
{
    QString caption = kind == MessageKind::Custom ? applicationTitle() : QStringLiteral("Confirm");
    MessageDialog box(caption, toQString(text), kind == MessageKind::Custom ? Icon::None : Icon::Question, buttons,
                      defaultAnswer, captions);
    return static_cast<ModalResult>(box.exec());
}

} // namespace

ModalResult messageBox(std::string_view text, MessageKind kind, unsigned buttons, ModalResult defaultAnswer)
{
    return showBox(text, kind, buttons, defaultAnswer, nullptr);
}

ModalResult messageBox(std::string_view text, MessageKind kind, unsigned buttons, const YesNoCaptions& captions)
{
    return showBox(text, kind, buttons, ModalResult::None, &captions);
}

std::string errorBoxText(std::string_view message)
{
    std::string text(message);
    if (!text.empty() && static_cast<unsigned char>(text.back()) > static_cast<unsigned char>('.'))
        text += '.';
    return text;
}

void showErrorBox(std::string_view message)
{
    MessageDialog box(applicationTitle(), toQString(errorBoxText(message)), Icon::Error, mbOK);
    box.exec();
}

namespace {

QString offsetLine(const FatalReport& report, const char* file)
{
    return QStringLiteral("Found at byte %1 of %2.").arg(*report.offset).arg(QLatin1String(file));
}

QString boxText(const FatalReport& report)
{
    QStringList lines{toQString(report.kind), QStringLiteral("Program: ") + QString::fromLocal8Bit(report.programFile),
                      QStringLiteral("Preservation file:"), QString::fromLocal8Bit(report.preservationFile)};
    if (report.offset)
        lines << offsetLine(report, "that file");
    lines << QString() << toQString(errorBoxText(report.message));
    return lines.join(QLatin1Char('\n'));
}

QString logText(const FatalReport& report)
{
    QStringList lines{QStringLiteral("Application Error: ") + toQString(report.kind),
                      QStringLiteral("Program: ") + QString::fromLocal8Bit(report.programFile)};
    if (report.offset)
        lines << offsetLine(report, "the preservation file");
    lines << QStringLiteral("velmora: preservation file ") + QString::fromLocal8Bit(report.preservationFile)
          << QStringLiteral("Application Error: ") + toQString(errorBoxText(report.message));
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

} // namespace

std::string fatalBoxText(const FatalReport& report) { return boxText(report).toStdString(); }

std::string fatalLogText(const FatalReport& report) { return logText(report).toStdString(); }

void fatalError(const FatalReport& report)
{
    std::fputs(logText(report).toLocal8Bit().constData(), stderr);
    std::fflush(stderr);
    if (qobject_cast<QApplication*>(QCoreApplication::instance())) {
        MessageDialog box(QStringLiteral("Application Error"), boxText(report), Icon::Error, mbOK);
        box.exec();
    }
    std::_Exit(1);
}

} // namespace velmora::platform
