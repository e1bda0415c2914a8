#include "preserve/Preservation.h"

#include "platform/io/FileSource.h"
#include "platform/io/SafeFileWriter.h"
#include "stream/StreamReader.h"
#include "stream/StreamWriter.h"

#include <sys/stat.h>

namespace velmora::preserve {

std::string prepareDossierPreserve(const std::string& programFolder)
{
    std::string dossier = programFolder + "Preserve";
    struct stat info {};
    if (::stat(dossier.c_str(), &info) != 0)
        ::mkdir(dossier.c_str(), 0777);
    return dossier + "/";
}

std::string preservationPath(const std::string& dossierPreserve, std::string_view className)
{
    return dossierPreserve + std::string(className) + ".sav";
}

bool exists(const std::string& path)
{
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0;
}

void restoreWindow(platform::Component& window, const std::string& path)
{
    platform::FileSource source(path);
    stream::StreamReader reader(source);
    reader.readRoot(window);
}

void preserveWindow(platform::Component& window, const std::string& path)
{
    platform::SafeFileWriter file(path);
    {
        stream::StreamWriter writer(file);
        writer.writeRoot(window);
    }
    file.commit();
}

} // namespace velmora::preserve
