#pragma once

#include <string>
#include <string_view>

namespace velmora::core {

// The display name of a file name: the part after its last "\\" or "/", so
// both the Windows form and POSIX paths show just the file's own name. A name
// ending in a separator has an empty display name.
std::string nom(std::string_view nomFichier);

// name unchanged when it has an extension, else name followed by ext. A name
// has an extension when the last of its ".", "/", "\\" and ":" exists and is
// a dot; a trailing lone dot counts, a dot in a folder name does not.
std::string ajouteEventuellementExtension(std::string_view name, std::string_view ext);

// The title bar text for a document shown under displayName.
std::string titleFor(std::string_view displayName);

// What NomFichier keeps of a path: its first 255 characters.
std::string cutToNomFichier(std::string_view path);

} // namespace velmora::core
