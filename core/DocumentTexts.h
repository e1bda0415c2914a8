#pragma once

#include <cstddef>
#include <string_view>

namespace velmora::core {

// The fixed texts of the document's name and title, in the system code page.
inline constexpr std::string_view untitledMarker = "Sans titre.txt";
inline constexpr std::string_view titleSuffix = " - Scribane";
inline constexpr std::string_view untitledTitle = "Sans titre - Scribane";
inline constexpr std::string_view defaultExtension = ".txt";

// NomFichier is a length-prefixed string with room for 255 characters.
inline constexpr std::size_t maxNomFichierLength = 255;

// Save As proposes at most this many leading characters of an untitled text.
inline constexpr std::size_t proposedNameLength = 30;

} // namespace velmora::core
