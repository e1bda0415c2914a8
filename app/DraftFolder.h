#pragma once

#include <string>

namespace velmora::app {

// The folder of the drafts of unsaved text, ending in "/": "Drafts/" beside
// the Preserve folder for a program that keeps Preserve/ beside itself, else
// "velmora/" of the user's data folder ($XDG_DATA_HOME when it is an absolute
// path, else ~/.local/share). Created with its parents, private to the user;
// a folder that cannot be made shows when the first draft is written.
std::string draftFolder();

// The rule itself, without the system: `preserveHome` is where the program
// keeps its Preserve folder, `xdgDataHome` and `home` the environment's
// values (null when unset).
std::string chooseDraftFolder(const std::string& preserveHome, const std::string& programFolder,
                              const char* xdgDataHome, const std::string& home);

} // namespace velmora::app
