/*
 * Takes the main window from its start to its end: it is restored from its preservation file or
 * built from the built-in layout, and written back to that file before it is destroyed. FormCreate
 * sets the starting state, with an empty text and a word wrap mark that agrees with the memo. The
 * class information at the end ties component names to fields and handler names to methods. The
 * folder kept by the constructor decides both where the window is read from and whether it is
 * written at all.
 */
#include "ui/TForm1.h"

#include "platform/model/ClassInfo.h"
#include "platform/widgets/TApplication.h"
#include "platform/widgets/TColorDialog.h"
#include "platform/widgets/TFindDialog.h"
#include "platform/widgets/TFontDialog.h"
#include "platform/widgets/TMainMenu.h"
#include "platform/widgets/TMemo.h"
#include "platform/widgets/TMenuItem.h"
#include "platform/widgets/TOpenDialog.h"
#include "platform/widgets/TPageSetupDialog.h"
#include "platform/widgets/TPrintDialog.h"
#include "platform/widgets/TReplaceDialog.h"
#include "platform/widgets/TSaveDialog.h"
#include "platform/widgets/TTimer.h"
#include "platform/widgets/TXPManifest.h"
#include "preserve/Preservation.h"
#include "ui/Form1Handlers.h"
#include "ui/Form1Layout.h"

namespace velmora::ui {

using namespace platform;

// Set by Program::runEditor once the constructor has returned, so it is still null while the
// window is being restored or built.
TForm1* Form1 = nullptr;

// Leaves the window without components and without a Preserve folder, so beforeDestruction()
// writes no file for it.
TForm1::TForm1(Component* owner) : TForm(owner) {}

TForm1::~TForm1() = default;

TForm1::TForm1(Component* owner, const std::string& preserveHome) : TForm(owner)
{
    // Must come first, since preservationFile() builds its path from this folder.
    m_dossierPreserve = preserve::prepareDossierPreserve(preserveHome);
    std::string path = preservationFile();
    if (preserve::isPreservationFile(path))
        preserve::restoreWindow(*this, path);
    else
        buildForm1Layout(*this);
}

std::string TForm1::preservationFile() const
{
    // Program::runEditor forms the same path from the same two parts before the window exists, so
    // that a failure during the start can name the file.
    return preserve::preservationPath(m_dossierPreserve, classInfo().name);
}

// The document rules see no component, so the memo's emptiness is handed to them as a plain value.
bool TForm1::hasUnsavedChanges() const { return m_document.hasUnsavedChanges(Memo1->isEmpty()); }

void TForm1::watchDocument(const std::function<void()>& changed, const std::function<void()>& saving)
{
    // Both a text change and a new snapshot can alter the answer of hasUnsavedChanges(), so the
    // same callback is given to both.
    Memo1->setOnTextChanged(changed);
    m_texteEnregistre.setOnChanged(changed);
    m_saveStarting = saving;
}

void TForm1::beforeDestruction()
{
    TForm::beforeDestruction();
    // An empty folder means the window came from the one-argument constructor and is not kept.
    if (!m_dossierPreserve.empty())
        preserve::preserveWindow(*this, preservationFile());
}

// Compares addresses, so Memo2 gets false whatever it holds.
bool TForm1::dropsReadText(const TMemo& memo) const { return &memo == Memo1; }

void TForm1::FormCreate(Component*)
{
    // Drops a text that came with the restored window, so the document starts empty.
    Memo1->clear();
    // The scroll bars may come from the layout or from a preservation file, so the mark is worked
    // out again from what they are now.
    markWordWrap();
    prepareTimeFormat();
    // Cut and Copy follow the selection as soon as it changes, so that
    // their shortcuts act on the selection there is when they are pressed;
    // the timer still brings them up to date at every tick.
    Memo1->watchSelection([this] { enableClipboardEntries(); });
}

// Nothing can drag onto the window or the edit control, so these two never
// run; preservation files carry their bindings, so they must exist.
void TForm1::FormDockDrop(Component*, Component*, int, int)
{
    // The escape ends at E9 because p is not a hexadecimal digit; a letter from a to f right after
    // it would be read as part of the number.
    Memo1->setText("Texte d\xE9pos\xE9");
}

void TForm1::Memo1DragDrop(Component*, Component*, int, int)
{
    Memo1->setText("Texte d\xE9pos\xE9");
}

const ClassInfo& TForm1::staticClassInfo()
{
    // Built on the first call and shared by all later ones.
    static const ClassInfo info = [] {
        ClassInfo c;
        // The preservation file's path is formed from this name, so a new name would leave an
        // existing file unread.
        c.name = "TForm1";
        c.base = &TForm::staticClassInfo();
        c.isComponent = true;
        // Makes an empty window, to be filled by the caller.
        c.create = [](Component* owner) { return new TForm1(owner); };
        // Starts from copies of the base's lists, so the window keeps what TForm declares.
        c.properties = c.base->properties;
        c.customs = c.base->customs;
        const ClassInfo& memo = TMemo::staticClassInfo();
        const ClassInfo& item = TMenuItem::staticClassInfo();
        // Naming a component fills the field listed under that name, so a component that code
        // reaches through a field, such as Memo1, needs its entry here.
        c.fields = {
            field("Memo1", memo, &TForm1::Memo1),
            field("Memo2", memo, &TForm1::Memo2),
            field("MainMenu1", TMainMenu::staticClassInfo(), &TForm1::MainMenu1),
            field("Fichier1", item, &TForm1::Fichier1),
            field("nouveau1", item, &TForm1::nouveau1),
            field("Ovrire1", item, &TForm1::Ovrire1),
            field("Enregistrer1", item, &TForm1::Enregistrer1),
            field("EnregistrerSous1", item, &TForm1::EnregistrerSous1),
            field("N2", item, &TForm1::N2),
            field("Miseenpage1", item, &TForm1::Miseenpage1),
            field("I1", item, &TForm1::I1),
            field("N3", item, &TForm1::N3),
            field("Quitter1", item, &TForm1::Quitter1),
            field("Edition1", item, &TForm1::Edition1),
            field("Defair1", item, &TForm1::Defair1),
            field("N7", item, &TForm1::N7),
            field("Couper1", item, &TForm1::Couper1),
            field("Copier1", item, &TForm1::Copier1),
            field("Coller1", item, &TForm1::Coller1),
            field("N5", item, &TForm1::N5),
            field("Recherche1", item, &TForm1::Recherche1),
            field("N4", item, &TForm1::N4),
            field("Attiendre1", item, &TForm1::Attiendre1),
            field("N6", item, &TForm1::N6),
            field("Slecitionnertout1", item, &TForm1::Slecitionnertout1),
            field("h1", item, &TForm1::h1),
            field("Format1", item, &TForm1::Format1),
            field("Retoureautomatiquelaligne1", item, &TForm1::Retoureautomatiquelaligne1),
            field("Font1", item, &TForm1::Font1),
            field("N1", item, &TForm1::N1),
            field("Apropos1", item, &TForm1::Apropos1),
            field("XPManifest1", TXPManifest::staticClassInfo(), &TForm1::XPManifest1),
            field("OpenDialog1", TOpenDialog::staticClassInfo(), &TForm1::OpenDialog1),
            field("SaveDialog1", TSaveDialog::staticClassInfo(), &TForm1::SaveDialog1),
            field("cd", TColorDialog::staticClassInfo(), &TForm1::cd),
            field("fd", TFontDialog::staticClassInfo(), &TForm1::fd),
            field("printDialog", TPrintDialog::staticClassInfo(), &TForm1::printDialog),
            field("pg", TPageSetupDialog::staticClassInfo(), &TForm1::pg),
            field("rp", TReplaceDialog::staticClassInfo(), &TForm1::rp),
            field("FindDialog1", TFindDialog::staticClassInfo(), &TForm1::FindDialog1),
            field("Timer1", TTimer::staticClassInfo(), &TForm1::Timer1),
        };
        // The names that the layout passes to handlerNamed() come from this list.
        c.handlers = form1Handlers();
        return c;
    }();
    return info;
}

const ClassInfo& TForm1::classInfo() const { return staticClassInfo(); }

} // namespace velmora::ui
