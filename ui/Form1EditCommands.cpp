#include "ui/TForm1.h"

#include "core/TimeFormat.h"
#include "platform/widgets/TMemo.h"
#include "platform/widgets/TMenuItem.h"

#include <QCoreApplication>
#include <QEvent>

namespace velmora::ui {

namespace {

// The long time format of the regional settings. It is read once at start
// and again whenever the system announces new settings to the application,
// so that a time stamp always follows the settings in force.
class LongTimeFormatWatch : public QObject {
public:
    explicit LongTimeFormatWatch(QCoreApplication* app) : QObject(app), m_format(core::longTimeFormatFromLocale())
    {
        app->installEventFilter(this);
    }

    const core::LongTimeFormat& format() const { return m_format; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The application passes the announcement on to every widget; the
        // format is rebuilt once, when it reaches the application itself.
        if (event->type() == QEvent::LocaleChange && watched == QCoreApplication::instance())
            m_format = core::longTimeFormatFromLocale();
        return QObject::eventFilter(watched, event);
    }

private:
    core::LongTimeFormat m_format;
};

// NOTE: the watch belongs to the application object, which deletes it; it
// is created at the first call, which the window's creation makes.
const core::LongTimeFormat& longTimeFormat()
{
    static LongTimeFormatWatch* watch = new LongTimeFormatWatch(QCoreApplication::instance());
    return watch->format();
}

} // namespace

// The commands of the edit menu and the selection watch. Undo and the
// clipboard commands are the edit control's own operations.

void TForm1::Defair1Click(Component*) { Memo1->undo(); }

void TForm1::Couper1Click(Component*) { Memo1->cutToClipboard(); }

void TForm1::Copier1Click(Component*) { Memo1->copyToClipboard(); }

void TForm1::Coller1Click(Component*) { Memo1->pasteFromClipboard(); }

void TForm1::Slecitionnertout1Click(Component*) { Memo1->selectAll(); }

// The time goes at the very end of the text, glued to it, wherever the
// caret is. Replacing the whole text puts the caret at the start and
// empties undo, so the stamp cannot be undone.
void TForm1::h1Click(Component*)
{
    Memo1->setText(Memo1->text() + core::formatCurrentTime(longTimeFormat()));
}

void TForm1::prepareHeure() { longTimeFormat(); }

// Cut and Copy are offered only while text is selected; between ticks their
// shortcuts keep the state of the last tick.
void TForm1::Timer1Timer(Component*)
{
    const bool selected = Memo1->selLength() > 0;
    Couper1->setEnabled(selected);
    Copier1->setEnabled(selected);
}

} // namespace velmora::ui
