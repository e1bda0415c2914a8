#pragma once

#include "core/DocumentTexts.h"

#include <string>
#include <string_view>

// The main window's own texts, in the system code page, and those of the
// go-to-line window it drives. The texts of the document's name and title,
// which the document rules use as well, are core's (core/DocumentTexts.h,
// included here); the menu captions and the dialogs' filters are part of the
// built-in layout (Form1Layout.cpp).
namespace velmora::ui::texts {

// Yes, No or Cancel before New, Open or the close request lose changes.
inline std::string savePrompt(std::string_view nomFichier)
{
    return "Voules-vous enregistrer les modifications de " + std::string(nomFichier) + " ? ";
}

// At the start, for the text kept from a run that ended without asking;
// answered with recoverYes or recoverNo.
inline std::string recoverPrompt(std::string_view name)
{
    return "Le texte non enregistr\xE9 de " + std::string(name) +
           " a \xE9t\xE9 gard\xE9 lors d'un arr\xEAt impr\xE9vu. Voulez-vous le reprendre ?";
}
inline constexpr std::string_view recoverYes = "&Oui";
inline constexpr std::string_view recoverNo = "&Non";
// A kept text that is not whole is refused, and put where the person finds it.
inline std::string damagedDraftMessage(std::string_view keptAt)
{
    return "Un texte gard\xE9 lors d'un arr\xEAt impr\xE9vu est endommag\xE9 et ne peut pas \xEAtre repris. "
           "Il a \xE9t\xE9 gard\xE9 tel quel dans \xAB\xA0" + std::string(keptAt) + "\xA0\xBB.";
}
// After Non to the question above: where the text now is.
inline std::string keptAsideMessage(std::string_view keptAt)
{
    return "Le texte a \xE9t\xE9 gard\xE9 dans \xAB\xA0" + std::string(keptAt) + "\xA0\xBB.";
}

// Before Save writes over a file that another program changed since the
// document read or wrote it, and before it writes again a file that is gone.
// The path is the file's, in the system code page.
inline std::string changedFileQuestion(std::string_view path)
{
    return "Le fichier \xAB\xA0" + std::string(path) +
           "\xA0\xBB a \xE9t\xE9 modifi\xE9 par un autre programme depuis son ouverture ou son dernier "
           "enregistrement.\nVoulez-vous le remplacer quand m\xEAme\xA0?";
}
inline std::string goneFileQuestion(std::string_view path)
{
    return "Le fichier \xAB\xA0" + std::string(path) +
           "\xA0\xBB a \xE9t\xE9 supprim\xE9 ou d\xE9plac\xE9 par un autre programme.\n"
           "Voulez-vous l'enregistrer \xE0 son emplacement d'origine\xA0?";
}

// Find never searches: it always reports this word as not found.
inline constexpr std::string_view notFoundWord = "Ormelin";
inline std::string notFoundMessage() { return "Impossible de trouver \" " + std::string(notFoundWord) + " \" "; }

// The go-to-line window's answer to a number that names no line.
inline std::string missingLineMessage(int line) { return "La ligne " + std::to_string(line) + " n'existe pas."; }

// Above the bar while a large document is read in. The name is the native
// path's last part (UTF-8), so this text is UTF-8 too.
inline std::string openingProgress(std::string_view documentName)
{
    return "Ouverture de " + std::string(documentName) + "...";
}

} // namespace velmora::ui::texts
