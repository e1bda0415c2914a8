#include "ui/TForm1.h"

#include "core/TimeFormat.h"
#include "platform/widgets/TApplication.h"
#include "platform/widgets/TMemo.h"
#include "platform/widgets/TMenuItem.h"

namespace velmora::ui {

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
    if (!m_settingsWatch)
        prepareTimeFormat();
    Memo1->setText(Memo1->text() + core::formatCurrentTime(m_longTimeFormat));
}

// The long time format of the regional settings is read now and again
// whenever the system announces new settings, so that a time stamp always
// follows the settings in force.
void TForm1::prepareTimeFormat()
{
    m_longTimeFormat = core::longTimeFormatFromLocale();
    if (platform::TApplication* app = platform::TApplication::instance())
        m_settingsWatch = app->watchSettings([this] { m_longTimeFormat = core::longTimeFormatFromLocale(); });
}

// Cut and Copy are offered only while text is selected: brought up to date
// at every tick and whenever the selection changes.
void TForm1::Timer1Timer(Component*) { enableClipboardEntries(); }

void TForm1::enableClipboardEntries()
{
    const bool selected = Memo1->selLength() > 0;
    Couper1->setEnabled(selected);
    Copier1->setEnabled(selected);
}

} // namespace velmora::ui
