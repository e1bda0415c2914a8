#pragma once

#include <string>

namespace velmora::app {

// The full path of the running executable ("" when the system does not
// tell it).
std::string programFile();

// The folder of the running executable, ending in "/".
std::string programFolder();

// The folder that holds the Preserve folder, ending in "/". A program run
// from a folder its user can write (a build tree, a copy of one's own) keeps
// Preserve/ beside itself. An installed program cannot write there, so it
// keeps it in "velmora/" of the user's configuration folder instead, which is
// created here with its parents; the window's construction then makes only
// Preserve/. A folder that cannot be made is not reported here: it shows when
// the preservation file is written at the end of the run, under this path.
// Both builds follow this one rule, so they share one file.
std::string preservationHome();

// The rule itself, without the system: `xdgConfigHome` and `home` are the
// environment's values, null when unset. The configuration folder is
// $XDG_CONFIG_HOME when it is an absolute path, else `home` + "/.config".
std::string choosePreservationHome(const std::string& programFolder, bool programFolderWritable,
                                   const char* xdgConfigHome, const std::string& home);

} // namespace velmora::app
