#pragma once

#include <string>

namespace velmora::app {

// The folder of the drafts of unsaved text, ending in "/": "Drafts/" beside
// the Preserve folder for a program that keeps its files beside itself, else
// "velmora/Drafts/" in the user's data folder ($XDG_DATA_HOME when it is an
// absolute path, else ~/.local/share). Created with its parents; the folder
// itself is made private to the user even when it existed before, as it
// holds unsaved text. A folder that cannot be made shows when the first
// draft is written.
std::string draftFolder();

// The rule itself, without the system: `besideProgram` is the program's
// answer to whether it keeps its files beside itself, `xdgDataHome` and
// `home` the environment's values (null when unset).
std::string chooseDraftFolder(bool besideProgram, const std::string& programFolder, const char* xdgDataHome,
                              const std::string& home);

} // namespace velmora::app
