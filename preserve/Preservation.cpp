#include "preserve/Preservation.h"

#include "platform/io/FileSource.h"
#include "platform/io/SafeFileWriter.h"
#include "platform/model/ClassInfo.h"
#include "platform/model/Component.h"
#include "preserve/MissingComponentError.h"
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

namespace {

// Every field the window's class declares must have been bound by the read:
// a component of that name and class is owned by the window. The window's
// handlers reach their components through these fields without asking, so
// a file that leaves one out would otherwise end in a null dereference.
void requireDeclaredComponents(const platform::Component& window)
{
    for (const platform::ClassInfo* c = &window.classInfo(); c; c = c->base) {
        for (const platform::FieldInfo& field : c->fields) {
            const platform::Component* found = window.findComponent(field.name);
            if (!found || !found->classInfo().inheritsFrom(*field.fieldClass))
                throw MissingComponentError(field.name, field.fieldClass->name);
        }
    }
}

} // namespace

void readWindow(platform::Component& window, platform::ByteSource& source)
{
    {
        stream::StreamReader reader(source);
        reader.readRoot(window);
    }
    requireDeclaredComponents(window);
}

void restoreWindow(platform::Component& window, const std::string& path)
{
    platform::FileSource source(path);
    readWindow(window, source);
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
