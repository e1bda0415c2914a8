/*
 * Keeps a document's names and file identity in step with a snapshot owned elsewhere, which must
 * outlive this object. setFile leaves the snapshot alone, so after a load or save the caller must
 * also take a new one, while startNew resets everything together.
 */
#include "core/DocumentState.h"

#include "core/DocumentNames.h"
#include "core/DocumentTexts.h"

namespace velmora::core {

bool hasUnsavedChanges(bool documentEmpty, const std::function<bool()>& differsFromSnapshot)
{
    return !documentEmpty && differsFromSnapshot();
}

void DocumentState::setFile(std::string_view nomFichier, std::string chosen, std::string file)
{
    m_nomFichier = cutToNomFichier(nomFichier);
    m_chosen = std::move(chosen);
    m_file = std::move(file);
    // The old identity belongs to the previous file; kept, it would be compared with the wrong
    // one.
    m_fileIdentity.reset();
}

void DocumentState::startNew()
{
    m_nomFichier.clear();
    m_chosen.clear();
    m_file.clear();
    m_fileIdentity.reset();
    m_texteEnregistre.assign(std::string());
}

void DocumentState::markUntitledIfUnnamed()
{
    if (m_nomFichier.empty())
        m_nomFichier = untitledMarker;
}

bool DocumentState::isUntitled() const
{
    return m_nomFichier.empty() || m_nomFichier == untitledMarker;
}

bool DocumentState::hasUnsavedChanges(bool documentEmpty) const
{
    // Passed as a function so that the comparison runs only for a document that is not empty.
    return core::hasUnsavedChanges(documentEmpty, [this] { return m_texteEnregistre.differs(); });
}

std::string DocumentState::nom() const
{
    return core::nom(m_nomFichier);
}

std::string DocumentState::openedTitle() const
{
    return titleFor(nom());
}

std::string DocumentState::saveAsProposal(std::string_view text) const
{
    if (isUntitled())
        return std::string(text.substr(0, proposedNameLength));
    return m_nomFichier;
}

} // namespace velmora::core
