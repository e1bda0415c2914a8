// Save writes in the background while the window stays usable: what is
// typed meanwhile reaches the document, not the file, and stays a change.

#include "FileTestWindow.h"

#include "platform/widgets/TMemo.h"

#include <QCoreApplication>
#include <QKeyEvent>

using namespace velmora;
using test::DocumentView;

namespace {

class BackgroundSave : public test::FileWindow {};

// A key posted before Save is handled while the file is being written (the
// window takes input meanwhile): the file holds the text as it was when Save
// was chosen, the snapshot is that text, and the key is a change that the
// close request asks about. Catches a save that writes the text as it
// stands at the end of the write, a snapshot taken from the memo after the
// write, and a window that takes no input until the write is done.
TEST_F(BackgroundSave, TypingDuringTheWriteIsKeptForTheNextSave)
{
    test::writeFile(path("doc.txt"), "ancien");
    openFile("doc.txt");
    std::string written;
    for (int i = 0; written.size() < (std::size_t{8} << 20); ++i)
        written += "ligne " + std::to_string(i) + "\r\n";
    m_form->Memo1->setText(written);
    QWidget* memo = m_form->Memo1->widget();
    memo->setFocus();
    QCoreApplication::postEvent(memo, new QKeyEvent(QEvent::KeyPress, Qt::Key_Z, Qt::NoModifier, QStringLiteral("Z")));
    choose(m_form->Enregistrer1);

    EXPECT_TRUE(test::readFile(path("doc.txt")) == written);
    const DocumentView after = view();
    EXPECT_TRUE(after.text == "Z" + written) << "the key was not taken during the write";
    EXPECT_TRUE(after.texteEnregistre == written);
    EXPECT_TRUE(m_form->hasUnsavedChanges());

    // The next save takes the key along, and leaves nothing to lose.
    choose(m_form->Enregistrer1);
    EXPECT_TRUE(test::readFile(path("doc.txt")) == "Z" + written);
    EXPECT_FALSE(m_form->hasUnsavedChanges());
}

} // namespace
