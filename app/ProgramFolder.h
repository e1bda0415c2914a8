#pragma once

#include <string>

namespace velmora::app {

// The full path of the running executable ("" when the system does not
// tell it).
std::string programFile();

// The folder of the running executable, ending in "/".
std::string programFolder();

// The user's home folder: $HOME when it is an absolute path, else the one
// the password database gives ("" when neither tells).
std::string homeFolder();

// The file the install rules put in place for an installed program, as a
// path relative to the program's folder: "../share/velmora/installed" for a
// program in PREFIX/bin, whatever the prefix. A build tree or a copy of the
// program made by hand has none.
std::string installMarker();

// Whether a program in PROGRAMFOLDER (ending in "/") keeps its own files
// beside itself: only when no install marker lies there and its user can
// write the folder (a build tree, a copy of one's own in a folder of one's
// own). An installed program keeps them in the person's own folders, for
// any user, root included: who can write the folder does not decide it.
bool keepsFilesBeside(const std::string& programFolder);

// The one answer for every file the program keeps of its own (the Preserve
// folder, and any other file it keeps between runs): keepsFilesBeside for
// the running program's folder.
bool keepsFilesBesideProgram();

// The folder that holds the Preserve folder, ending in "/": the program
// folder when the program keeps its files beside itself, else "velmora/" in
// the person's configuration folder, which is created here with its parents
// (0700, as the folder holds the document's text and path); the window's
// construction then makes only Preserve/. A folder that cannot be made is
// not reported here: it shows when the preservation file is written at the
// end of the run, under this path. Both builds follow this one rule, so
// they share one file.
std::string preservationHome();

// The rule itself, without the system: `xdgConfigHome` and `home` are the
// environment's values, null when unset. The configuration folder is
// $XDG_CONFIG_HOME when it is an absolute path, else `home` + "/.config".
std::string choosePreservationHome(const std::string& programFolder, bool besideProgram,
                                   const char* xdgConfigHome, const std::string& home);

} // namespace velmora::app
