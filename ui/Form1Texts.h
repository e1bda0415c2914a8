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
