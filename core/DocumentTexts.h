#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace velmora::core {

// The fixed texts of the document's name and title, in the system code page.
// The program's title: the windows' captions and the message boxes'.
inline constexpr std::string_view programTitle = "Scribane";
inline constexpr std::string_view untitledMarker = "Sans titre.txt";
// After the document's name in the main window's caption: " - Scribane".
inline std::string titleSuffix() { return " - " + std::string(programTitle); }
inline std::string untitledTitle() { return "Sans titre" + titleSuffix(); }
inline constexpr std::string_view defaultExtension = ".txt";

// NomFichier is a length-prefixed string with room for 255 characters.
inline constexpr std::size_t maxNomFichierLength = 255;

// Save As proposes at most this many leading characters of an untitled text.
inline constexpr std::size_t proposedNameLength = 30;

} // namespace velmora::core
