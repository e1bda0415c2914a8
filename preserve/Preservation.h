#pragma once

#include <string>
#include <string_view>

namespace velmora::platform {
class ByteSource;
class Component;
} // namespace velmora::platform

namespace velmora::preserve {

// The folder of preservation files: the folder that holds it (the program
// folder, or the user's configuration folder for an installed program,
// ending in "/") followed by "Preserve/". The folder is created 0700, one
// level deep, when it is missing, and one of the person's own that others may
// enter is closed to them; a failure is not reported here, it shows when the
// file is written.
std::string prepareDossierPreserve(const std::string& preserveHome);

// The preservation file of a window class: the folder, the class name, ".sav".
std::string preservationPath(const std::string& dossierPreserve, std::string_view className);

// True when a regular file (or a link to one) stands at the path. A folder,
// a named pipe or a device there is no preservation file: it is not read,
// so that it can neither fail nor block the start.
bool isPreservationFile(const std::string& path);

// Reads the window's component tree from the file into the empty window.
// Fails with the reader's errors, with "Cannot open file ..." when the file
// cannot be opened, and with MissingComponentError when the file read
// without complaint but lacks a component the window's class declares.
void restoreWindow(platform::Component& window, const std::string& path);

// The reading step of restoreWindow over any byte source: the stream into
// the empty window, then the completeness rule.
void readWindow(platform::Component& window, platform::ByteSource& source);

// Writes the window's component tree into the file, safely: the earlier file
// stays whole when the write fails. The file is the owner's alone (0600).
// Something other than a regular file at the path (a folder, a named pipe, a
// link to a device) is not replaced: "Cannot create file".
void preserveWindow(platform::Component& window, const std::string& path);

} // namespace velmora::preserve
