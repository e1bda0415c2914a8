#pragma once

#include "core/SavedText.h"
#include "platform/io/FileIdentity.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace velmora::core {

// The unsaved-changes test of New, Open and the close request: the edit
// control holds at least one line and its text differs from the snapshot.
// Whether it holds a line decides first (it holds none exactly when it is
// empty), so an empty document never has unsaved changes whatever the
// snapshot holds, and the text, which may be large, is only compared when
// the document is not empty.
bool hasUnsavedChanges(bool documentEmpty, const std::function<bool()>& differsFromSnapshot);

// The state of the one document beyond its text: the current file name, the
// text as it stood after the last load or save, and what the file was then.
// The window's handlers change it only once their file operation has
// succeeded. The snapshot is kept by `texteEnregistre`, which holds the text
// too.
class DocumentState {
public:
    explicit DocumentState(SavedText& texteEnregistre) : m_texteEnregistre(texteEnregistre) {}
    DocumentState(const DocumentState&) = delete;
    DocumentState& operator=(const DocumentState&) = delete;

    // Empty (no name yet), the untitled marker, or a path of at most 255
    // characters.
    const std::string& nomFichier() const { return m_nomFichier; }

    // The document now is the file at `file` (a native path), which a dialog
    // returned as `chosen` (native too: the name before any extension added)
    // and whose single-byte rendering is `nomFichier`. NomFichier keeps the
    // rendering's first 255 characters; every later file operation uses the
    // exact native paths. What the file was is unknown until
    // rememberFile says it.
    void setFile(std::string_view nomFichier, std::string chosen, std::string file);
    // New: no name, no file, and an empty snapshot, so that any text the new
    // document receives counts as a change.
    void startNew();

    // What the document's file was when it was loaded or last written;
    // nothing when that is unknown (no file, or one that could not be looked
    // at after a write). Save compares the file with it before it writes.
    const std::optional<platform::FileIdentity>& fileIdentity() const { return m_fileIdentity; }
    void rememberFile(std::optional<platform::FileIdentity> identity) { m_fileIdentity = std::move(identity); }

    // New, Open and the close request begin with this: an empty name becomes
    // the untitled marker, which the save prompt then names.
    void markUntitledIfUnnamed();
    // True for no name and for the untitled marker: Save then runs Save As.
    bool isUntitled() const;

    // A copy of the snapshot's text.
    std::string texteEnregistre() const { return m_texteEnregistre.text(); }
    void setTexteEnregistre(std::string text) { m_texteEnregistre.assign(std::move(text)); }
    // After a load or a save: the snapshot is the text as it stands.
    void takeTexteEnregistre() { m_texteEnregistre.take(); }
    // After a save written in the background: the snapshot is the text it
    // wrote.
    void takeWrittenTexteEnregistre() { m_texteEnregistre.takeWritten(); }

    bool hasUnsavedChanges(bool documentEmpty) const;

    // The display name of NomFichier, and the title bar text after Open.
    std::string nom() const;
    std::string openedTitle() const;

    // The file Save writes: the one the document was opened from or last
    // saved to, exactly (native path).
    const std::string& saveTarget() const { return m_file; }

    // The name Save As proposes: NomFichier for a named document, the first
    // 30 characters of text (line breaks as they stand) for an untitled one.
    std::string saveAsProposal(std::string_view text) const;
    // The native path behind that proposal for a named document (the name
    // as chosen, whole); empty for an untitled one.
    const std::string& chosenPath() const { return m_chosen; }

private:
    std::string m_nomFichier;
    std::string m_chosen;
    std::string m_file;
    std::optional<platform::FileIdentity> m_fileIdentity;
    SavedText& m_texteEnregistre;
};

} // namespace velmora::core
