#pragma once

#include "core/DocumentState.h"
#include "ui/MemoSavedText.h"
#include "core/TimeFormat.h"
#include "platform/widgets/BackgroundWriter.h"
#include "platform/widgets/TForm.h"

#include <functional>
#include <optional>

#include <memory>
#include <string>

namespace velmora::platform {
class TMemo;
class TMainMenu;
class TMenuItem;
class TXPManifest;
class TOpenDialog;
class TSaveDialog;
class TColorDialog;
class TFontDialog;
class TPrintDialog;
class TPageSetupDialog;
class TReplaceDialog;
class TFindDialog;
class TTimer;
class SettingsWatch;
} // namespace velmora::platform

namespace velmora::ui {

using platform::Component;

// The main window: the document's edit control, the menu and the dialogs.
// It keeps itself from one run to the next in the preservation file of its
// class name in the Preserve folder.
class TForm1 : public platform::TForm {
public:
    // Builds the window from the preservation file when there is one, else
    // from the built-in layout. `preserveHome` is the folder that holds the
    // Preserve folder (beside the program, or the user's configuration folder
    // for an installed program) and ends in "/".
    TForm1(Component* owner, const std::string& preserveHome);
    // An empty window, as a stream is read into it.
    explicit TForm1(Component* owner);
    ~TForm1() override;

    static const platform::ClassInfo& staticClassInfo();
    const platform::ClassInfo& classInfo() const override;

    // Hides the window, then writes the preservation file.
    void beforeDestruction() override;
    // Memo1: the creation handler empties it right after the window is read.
    bool dropsReadText(const platform::TMemo& memo) const override;

    const std::string& dossierPreserve() const { return m_dossierPreserve; }
    std::string preservationFile() const;
    core::DocumentState& document() { return m_document; }
    // Whether the document holds something that the last load or save did
    // not leave there.
    bool hasUnsavedChanges() const;
    // Told after every change of the memo's text and of the snapshot, and
    // as a save is about to be written (it goes first on the writer).
    void watchDocument(const std::function<void()>& changed, const std::function<void()>& saving = {});
    // Writes the window's files in the background.
    platform::BackgroundWriter& writer() { return m_writer; }

    // Published components, bound by name when the layout is read.
    platform::TMemo* Memo1 = nullptr;
    platform::TMemo* Memo2 = nullptr;
    platform::TMainMenu* MainMenu1 = nullptr;
    platform::TMenuItem* Fichier1 = nullptr;
    platform::TMenuItem* nouveau1 = nullptr;
    platform::TMenuItem* Ovrire1 = nullptr;
    platform::TMenuItem* Enregistrer1 = nullptr;
    platform::TMenuItem* EnregistrerSous1 = nullptr;
    platform::TMenuItem* N2 = nullptr;
    platform::TMenuItem* Miseenpage1 = nullptr;
    platform::TMenuItem* I1 = nullptr;
    platform::TMenuItem* N3 = nullptr;
    platform::TMenuItem* Quitter1 = nullptr;
    platform::TMenuItem* Edition1 = nullptr;
    platform::TMenuItem* Defair1 = nullptr;
    platform::TMenuItem* N7 = nullptr;
    platform::TMenuItem* Couper1 = nullptr;
    platform::TMenuItem* Copier1 = nullptr;
    platform::TMenuItem* Coller1 = nullptr;
    platform::TMenuItem* N5 = nullptr;
    platform::TMenuItem* Recherche1 = nullptr;
    platform::TMenuItem* N4 = nullptr;
    platform::TMenuItem* Attiendre1 = nullptr;
    platform::TMenuItem* N6 = nullptr;
    platform::TMenuItem* Slecitionnertout1 = nullptr;
    platform::TMenuItem* h1 = nullptr;
    platform::TMenuItem* Format1 = nullptr;
    platform::TMenuItem* Retoureautomatiquelaligne1 = nullptr;
    platform::TMenuItem* Font1 = nullptr;
    platform::TMenuItem* N1 = nullptr;
    platform::TMenuItem* Apropos1 = nullptr;
    platform::TXPManifest* XPManifest1 = nullptr;
    platform::TOpenDialog* OpenDialog1 = nullptr;
    platform::TSaveDialog* SaveDialog1 = nullptr;
    platform::TColorDialog* cd = nullptr;
    platform::TFontDialog* fd = nullptr;
    platform::TPrintDialog* printDialog = nullptr;
    platform::TPageSetupDialog* pg = nullptr;
    platform::TReplaceDialog* rp = nullptr;
    platform::TFindDialog* FindDialog1 = nullptr;
    platform::TTimer* Timer1 = nullptr;

    // Event handlers, bound by name.
    // File commands.
    void nouveau1Click(Component* sender);
    void Ovrire1Click(Component* sender);
    void Enregistrer1Click(Component* sender);
    void EnregistrerSous1Click(Component* sender);
    void Quitter1Click(Component* sender);
    void FormCloseQuery(Component* sender, bool& canClose);
    // Page commands.
    void Miseenpage1Click(Component* sender);
    void I1Click(Component* sender);
    // Editing commands.
    void Defair1Click(Component* sender);
    void Couper1Click(Component* sender);
    void Copier1Click(Component* sender);
    void Coller1Click(Component* sender);
    void Slecitionnertout1Click(Component* sender);
    void h1Click(Component* sender);
    void Timer1Timer(Component* sender);
    // Search commands.
    void Recherche1Click(Component* sender);
    void N4Click(Component* sender);
    void Attiendre1Click(Component* sender);
    // Format commands.
    void Retoureautomatiquelaligne1Click(Component* sender);
    void Font1Click(Component* sender);
    // About.
    void Apropos1Click(Component* sender);
    // The window's own events.
    void FormCreate(Component* sender);
    void FormDockDrop(Component* sender, Component* source, int x, int y);
    void Memo1DragDrop(Component* sender, Component* source, int x, int y);

    // Save and Save As; true when the text was written, false when the
    // person cancelled the save dialog. The text is written in the
    // background, and the window stays usable until the file is complete;
    // the snapshot becomes the text written, so that what is typed meanwhile
    // is kept for the next save.
    bool save();
    bool saveAs();

    // Sets the word-wrap entry's check mark from whether lines wrap.
    void markWordWrap();
    // Enables Cut and Copy while text is selected, disables them otherwise.
    void enableClipboardEntries();
    // Reads the long time format of the regional settings for the time stamp.
    void prepareTimeFormat();

private:
    // Writes the memo's text to `file` in the background; `written` runs once
    // it is on disk. A file command that comes meanwhile waits for it
    // (waitForSave), so that each finds the document as the last write left
    // it.
    void writeInBackground(const std::string& file,
                           const std::function<void(std::optional<platform::FileIdentity>)>& written);
    void waitForSave();

    std::string m_dossierPreserve;
    MemoSavedText m_texteEnregistre{Memo1};
    core::DocumentState m_document{m_texteEnregistre};
    core::LongTimeFormat m_longTimeFormat;
    std::unique_ptr<platform::SettingsWatch> m_settingsWatch;
    platform::BackgroundWriter m_writer;
    bool m_saving = false;
    std::function<void()> m_saveStarting;
};

// The main window, set when it is created.
extern TForm1* Form1;

} // namespace velmora::ui
