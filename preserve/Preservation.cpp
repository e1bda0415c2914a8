#include "preserve/Preservation.h"

#include "platform/io/FileErrors.h"
#include "platform/io/FileSource.h"
#include "platform/io/SafeFileWriter.h"
#include "platform/model/ClassInfo.h"
#include "platform/model/Component.h"
#include "preserve/MissingComponentError.h"
#include "stream/StreamReader.h"
#include "stream/StreamWriter.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <unordered_set>
#include <vector>

namespace velmora::preserve {

std::string prepareDossierPreserve(const std::string& preserveHome)
{
    // The folder holds the document's text and path: the person's alone,
    // also when an earlier run made it open to others.
    std::string dossier = preserveHome + "Preserve";
    struct stat info {};
    if (::stat(dossier.c_str(), &info) != 0)
        ::mkdir(dossier.c_str(), 0700);
    else if (S_ISDIR(info.st_mode) && info.st_uid == ::geteuid() && (info.st_mode & 077) != 0)
        ::chmod(dossier.c_str(), info.st_mode & 0700);
    return dossier + "/";
}

std::string preservationPath(const std::string& dossierPreserve, std::string_view className)
{
    return dossierPreserve + std::string(className) + ".sav";
}

bool isPreservationFile(const std::string& path)
{
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

namespace {

// The components the stream writer writes for the window: the window's
// stream children, theirs, and so on.
std::unordered_set<const platform::Component*> writtenComponents(const platform::Component& window)
{
    std::unordered_set<const platform::Component*> written{&window};
    std::vector<const platform::Component*> open{&window};
    while (!open.empty()) {
        const platform::Component* c = open.back();
        open.pop_back();
        for (const platform::Component* child : c->streamChildren(window)) {
            if (written.insert(child).second)
                open.push_back(child);
        }
    }
    return written;
}

// Every field the window's class declares must have been bound by the read
// to a component of that name and class that the window holds in its tree.
// The window's handlers reach their components through these fields without
// asking, so a file that leaves one out would end in a null dereference, and
// one that puts it out of the tree would lose it in the file written at the
// end, failing every later start.
void requireDeclaredComponents(const platform::Component& window)
{
    std::unordered_set<const platform::Component*> written = writtenComponents(window);
    for (const platform::ClassInfo* c = &window.classInfo(); c; c = c->base) {
        for (const platform::FieldInfo& field : c->fields) {
            const platform::Component* found = window.findComponent(field.name);
            if (!found || !found->classInfo().inheritsFrom(*field.fieldClass))
                throw MissingComponentError(field.name, field.fieldClass->name, MissingComponentError::Reason::Absent);
            if (!written.contains(found))
                throw MissingComponentError(field.name, field.fieldClass->name,
                                            MissingComponentError::Reason::OutsideTheWindow);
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
    // The file holds the document's text and path: 0600, and nothing but a
    // regular file (writing into a named pipe would wait for a reader, and a
    // device is not this file's to write).
    platform::SafeFileWriter file(path, platform::SafeFileWriter::Access::OwnerOnly);
    {
        stream::StreamWriter writer(file);
        writer.writeRoot(window);
    }
    file.commit();
}

} // namespace velmora::preserve
