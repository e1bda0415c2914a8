#include "ui/TForm1.h"
#include "ui/TOKBottomDlg.h"

#include "platform/widgets/MessageBoxes.h"
#include "platform/widgets/TFindDialog.h"
#include "platform/widgets/TMemo.h"
#include "platform/widgets/TReplaceDialog.h"
#include "ui/Form1Texts.h"

#include <string>

namespace velmora::ui {

using namespace platform;

// Find, Replace and Go to line (whose own window, TOKBottomDlg, moves the
// caret).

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

} // namespace velmora::ui
