#include "ui/TForm1.h"

#include "core/DocumentNames.h"
#include "core/DocumentTexts.h"
#include "platform/widgets/MessageBoxes.h"
#include "platform/widgets/TMemo.h"
#include "platform/widgets/TOpenDialog.h"
#include "platform/widgets/TSaveDialog.h"
#include "ui/DocumentFiles.h"

#include <string>
#include <utility>

namespace velmora::ui {

// The commands of the file menu and the window's close request. A failure
// (a file that cannot be read or written) ends the command where it occurs
// and reaches the default error box; the document's name, snapshot and title
// change only once the file operation has succeeded.

using platform::ModalResult;

namespace {

// The save prompt, followed by the file name and " ? ".
constexpr std::string_view savePromptText = "Voules-vous enregistrer les modifications de ";

// The memo holds something that the last load or save did not leave there.
bool hasUnsavedChanges(TForm1& form)
{
    return form.document().hasUnsavedChanges(form.Memo1->isEmpty(), [&] { return form.Memo1->text(); });
}

// Yes, No, or Cancel (also Escape and the box's close button).
ModalResult askToSave(const core::DocumentState& document)
{
    std::string text(savePromptText);
    text += document.nomFichier();
    text += " ? ";
    return platform::messageBox(text, platform::MessageKind::Custom,
                                platform::mbYes | platform::mbNo | platform::mbCancel);
}

// The guard of New and Open: with changes to lose, asks, and saves on Yes.
// Returns whether the command goes on, which it does after Yes whatever
// Save did short of failing, a cancelled Save As included.
bool saveChangesIfWanted(TForm1& form)
{
    if (!hasUnsavedChanges(form))
        return true;
    switch (askToSave(form.document())) {
    case ModalResult::Yes:
        form.Enregistrer1Click(&form);
        return true;
    case ModalResult::No:
        return true;
    default:
        return false;
    }
}

} // namespace

void TForm1::nouveau1Click(Component*)
{
    m_document.markUntitledIfUnnamed();
    if (!saveChangesIfWanted(*this))
        return;
    setCaption(std::string(core::untitledTitle));
    Memo1->clear();
    m_document.clearNomFichier();
}

void TForm1::Ovrire1Click(Component*)
{
    m_document.markUntitledIfUnnamed();
    if (!saveChangesIfWanted(*this))
        return;
    if (!OpenDialog1->execute())
        return;
    const std::string chosen = OpenDialog1->fileName();
    std::string loaded = loadDocument(*Memo1, chosen);
    m_document.setNomFichier(chosen);
    setCaption(m_document.openedTitle());
    m_document.setTexteEnregistre(std::move(loaded));
}

void TForm1::Enregistrer1Click(Component*)
{
    if (m_document.isUntitled()) {
        EnregistrerSous1Click(this);
        return;
    }
    std::string text = Memo1->text();
    writeDocument(m_document.saveTarget(), text);
    m_document.setTexteEnregistre(std::move(text));
}

void TForm1::EnregistrerSous1Click(Component*)
{
    // The memo cannot change while the modal dialog is open, so the text read
    // for the proposal is the text written.
    std::string text = Memo1->text();
    SaveDialog1->setFileName(m_document.saveAsProposal(text));
    if (!SaveDialog1->execute())
        return;
    const std::string chosen = SaveDialog1->fileName();
    // The file written may carry an added ".txt"; the name kept is the one
    // chosen.
    writeDocument(core::ajouteEventuellementExtension(chosen, core::defaultExtension), text);
    m_document.setNomFichier(chosen);
    m_document.setTexteEnregistre(std::move(text));
}

void TForm1::Quitter1Click(Component*) { close(); }

void TForm1::FormCloseQuery(Component*, bool& canClose)
{
    m_document.markUntitledIfUnnamed();
    if (!hasUnsavedChanges(*this))
        return;
    switch (askToSave(m_document)) {
    case ModalResult::Yes:
        // Saved or not, the window stays open; once saved, the next request
        // finds nothing to lose and closes it.
        canClose = false;
        Enregistrer1Click(this);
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
