#include "ui/TForm1.h"

#include "core/DocumentNames.h"
#include "platform/io/FileErrors.h"
#include "platform/io/FileIdentity.h"
#include "platform/widgets/MessageBoxes.h"
#include "platform/widgets/TApplication.h"
#include "platform/widgets/TMemo.h"
#include "platform/widgets/TOpenDialog.h"
#include "platform/widgets/TSaveDialog.h"
#include "ui/DocumentFiles.h"
#include "ui/Form1Texts.h"

#include <optional>
#include <string>
#include <utility>

namespace velmora::ui {

// The commands of the file menu and the window's close request. A failure
// (a file that cannot be read or written) ends the command where it occurs
// and reaches the default error box; the document's name, snapshot and title
// change only once the file operation has succeeded.

using platform::ModalResult;

namespace {

// Yes, No, or Cancel (also Escape and the box's close button).
ModalResult askToSave(const core::DocumentState& document)
{
    return platform::messageBox(texts::savePrompt(document.nomFichier()), platform::MessageKind::Custom,
                                platform::mbYes | platform::mbNo | platform::mbCancel);
}

// The guard of New and Open: with changes to lose, asks, and saves on Yes.
// Returns whether the command goes on: after No, and after Yes once the
// text is saved. A Save As cancelled after Yes stops the command as Cancel
// does, since the text the person wanted kept is still unsaved.
bool saveChangesIfWanted(TForm1& form)
{
    if (!form.hasUnsavedChanges())
        return true;
    switch (askToSave(form.document())) {
    case ModalResult::Yes:
        return form.save();
    case ModalResult::No:
        return true;
    default:
        return false;
    }
}

// Whether Save may write to `target`: it is still the file the document
// read or last wrote, or the person, told that another program changed,
// deleted or moved it, agrees to write it anyway. No is the default and the
// Escape answer.
bool mayWriteOver(const std::string& target, const std::optional<platform::FileIdentity>& remembered)
{
    if (!remembered)
        return true;
    const platform::FileChange change = platform::compareWithFile(target, *remembered);
    if (change == platform::FileChange::Same)
        return true;
    const std::string path = platform::nativeToCodePage(target);
    const std::string question =
        change == platform::FileChange::Gone ? texts::goneFileQuestion(path) : texts::changedFileQuestion(path);
    return platform::messageBox(question, platform::MessageKind::Custom, platform::mbYes | platform::mbNo,
                                ModalResult::No) == ModalResult::Yes;
}

// The file that Save As writes for a name chosen in its dialog: the name with
// ".txt" added when it has no extension.
std::string writtenFile(const std::string& chosen)
{
    return core::ajouteEventuellementExtension(chosen, core::defaultExtension);
}

} // namespace

void TForm1::nouveau1Click(Component*)
{
    waitForSave();
    m_document.markUntitledIfUnnamed();
    if (!saveChangesIfWanted(*this))
        return;
    setCaption(core::untitledTitle());
    Memo1->clear();
    m_document.startNew();
}

void TForm1::Ovrire1Click(Component*)
{
    waitForSave();
    m_document.markUntitledIfUnnamed();
    if (!saveChangesIfWanted(*this))
        return;
    if (!OpenDialog1->execute())
        return;
    const std::string chosen = OpenDialog1->nativeFileName();
    // A load the person cancelled leaves the document as it was.
    std::optional<platform::FileIdentity> identity = loadDocument(*Memo1, chosen);
    if (!identity)
        return;
    m_document.setFile(OpenDialog1->fileName(), chosen, chosen);
    m_document.rememberFile(std::move(identity));
    setCaption(m_document.openedTitle());
    m_document.takeTexteEnregistre();
}

void TForm1::Enregistrer1Click(Component*) { save(); }

void TForm1::EnregistrerSous1Click(Component*) { saveAs(); }

bool TForm1::save()
{
    waitForSave();
    if (m_document.isUntitled())
        return saveAs();
    // Back to the very file the document came from or went to last, whatever
    // its name: the extension rule is one for names typed in Save As.
    const std::string target = m_document.saveTarget();
    // First, the file must still be the one read or last written, or the
    // person must agree to write over what another program left there; No
    // leaves the document unsaved and the file as it is.
    if (!mayWriteOver(target, m_document.fileIdentity()))
        return false;
    // Then the write, in the background, and what the file is once written.
    writeInBackground(target, [this](std::optional<platform::FileIdentity> identity) {
        m_document.rememberFile(std::move(identity));
        m_document.takeWrittenTexteEnregistre();
    });
    return true;
}

void TForm1::writeInBackground(const std::string& file,
                               const std::function<void(std::optional<platform::FileIdentity>)>& written)
{
    m_saving = true;
    if (m_saveStarting)
        m_saveStarting();
    writeDocument(file, *Memo1, m_writer, [&](bool ok, std::optional<platform::FileIdentity> identity) {
        m_saving = false;
        if (ok)
            written(std::move(identity));
    });
}

void TForm1::waitForSave()
{
    if (m_saving && platform::TApplication::instance())
        platform::TApplication::instance()->runUntil([this] { return !m_saving; },
                                                     platform::TApplication::Input::HeldBack);
}

bool TForm1::saveAs()
{
    waitForSave();
    SaveDialog1->setNativeFileName(m_document.saveAsProposal(Memo1->leadingText(core::proposedNameLength)),
                                   m_document.chosenPath());
    // The dialog's question before replacing names the file written.
    SaveDialog1->setWrittenFile(writtenFile);
    if (!SaveDialog1->execute())
        return false;
    // The file written may carry an added ".txt"; the name kept is the one
    // chosen, and every path is the dialog's own, not its single-byte form.
    const std::string chosen = SaveDialog1->nativeFileName();
    const std::string file = writtenFile(chosen);
    const std::string nomFichier = SaveDialog1->fileName();
    writeInBackground(file, [&](std::optional<platform::FileIdentity> identity) {
        m_document.setFile(nomFichier, chosen, file);
        m_document.rememberFile(std::move(identity));
        m_document.takeWrittenTexteEnregistre();
    });
    return true;
}

void TForm1::Quitter1Click(Component*) { close(); }

void TForm1::FormCloseQuery(Component*, bool& canClose)
{
    waitForSave();
    m_document.markUntitledIfUnnamed();
    if (!hasUnsavedChanges())
        return;
    switch (askToSave(m_document)) {
    case ModalResult::Yes:
        // Saved or not, the window stays open; once saved, the next request
        // finds nothing to lose and closes it.
        canClose = false;
        save();
        break;
    case ModalResult::No:
        canClose = true;
        break;
    default:
        canClose = false;
        break;
    }
}

} // namespace velmora::ui
