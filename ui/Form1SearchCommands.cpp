#include "ui/TForm1.h"
#include "ui/TOKBottomDlg.h"

#include "core/IntegerConversion.h"
#include "platform/widgets/MessageBoxes.h"
#include "platform/widgets/TEdit.h"
#include "platform/widgets/TFindDialog.h"
#include "platform/widgets/TMemo.h"
#include "platform/widgets/TReplaceDialog.h"
#include "ui/Form1Texts.h"

#include <string>

namespace velmora::ui {

using namespace platform;

// Find, Replace and Go to line.

// The dialog opens (or comes to the front) with what it showed; only its
// next opening starts empty.
void TForm1::Recherche1Click(Component*)
{
    FindDialog1->execute();
    FindDialog1->setFindText({});
    messageBox(texts::notFoundMessage(), MessageKind::Confirmation, mbOK);
}

// The copy shows in the replacement field at the dialog's next opening.
void TForm1::N4Click(Component*)
{
    rp->execute();
    rp->setReplaceText(rp->findText());
}

// The window comes to the front with the keyboard, also when it was already
// shown behind the main window, where Ctrl+G would otherwise do nothing
// visible. It does not exist yet when a preservation file binds this
// handler to the main window's creation.
void TForm1::Attiendre1Click(Component*)
{
    if (OKBottomDlg)
        OKBottomDlg->show();
}

// A number from 1 to the document's line count (display lines while lines
// wrap) puts the caret at the start of that line and hands the keyboard
// back to the document; the window stays open for the next number. A text
// that is no number fails with the conversion error.
void TOKBottomDlg::OKBtnClick(Component*)
{
    const std::string typed = Edit1->text();
    if (typed.empty())
        return;
    const int line = core::strToInt(typed);
    TMemo* memo = Form1->Memo1;
    if (line < 1 || line > memo->lineCount()) {
        messageBox(texts::missingLineMessage(line), MessageKind::Custom, mbOK);
        return;
    }
    memo->setCaretToLine(line - 1);
    // While the About box hides the main window, the caret moves all the
    // same, and the document gets the keyboard when it is shown again.
    if (Form1->visible()) {
        Form1->bringToFront();
        memo->setFocus();
    }
}

} // namespace velmora::ui
