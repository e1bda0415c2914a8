/*
 * Pure text functions on file names, which look at the characters alone and never at the disk.
 */
#include "core/DocumentNames.h"

#include "core/DocumentTexts.h"

namespace velmora::core {

std::string nom(std::string_view nomFichier)
{
    // The cut comes before the search, so a separator beyond the limit is not seen and the display
    // name may be cut short.
    const std::string_view name = nomFichier.substr(0, maxNomFichierLength);
    const std::size_t separator = name.find_last_of("\\/");
    return std::string(separator == std::string_view::npos ? name : name.substr(separator + 1));
}

std::string ajouteEventuellementExtension(std::string_view name, std::string_view ext)
{
    const std::size_t last = name.find_last_of("./\\:");
    std::string result(name);
    // "notes" gains the extension, as does "v1.2/notes", whose last mark is the slash; "notes."
    // stays as it is.
    if (last == std::string_view::npos || name[last] != '.')
        result += ext;
    return result;
}

std::string titleFor(std::string_view displayName)
{
    std::string title(displayName);
    title += titleSuffix();
    return title;
}

std::string cutToNomFichier(std::string_view path)
{
    return std::string(path.substr(0, maxNomFichierLength));
}

} // namespace velmora::core
