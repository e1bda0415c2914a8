#pragma once

#include <cstddef>
#include <functional>
#include <initializer_list>
#include <string>

namespace velmora::bench {

// The floor of every open figure: the least any editor does before it can
// show a file, read here in one go: the file's bytes read, their line ends
// made uniform, decoded to UTF-16. Returns the number of characters.
std::size_t floorWork(const std::string& file);

// Answers the open dialog that `open` brings up as a person does: types
// `file` into its name field and presses Enter, once. `atEnter` runs just
// before Enter is pressed (to note the time, start a watch). Returns once
// `open` has returned; false when no dialog came.
bool openThroughDialog(const std::function<void()>& open, const std::string& file,
                       const std::function<void()>& atEnter);

// A new folder of its own under TMPDIR (/tmp when unset), named
// velmora-NAME.XXXXXX; empty when it cannot be made.
std::string temporaryFolder(const std::string& name);
// Removes each folder with all it holds (an empty name is passed over);
// false when one could not be removed.
bool removeFolders(std::initializer_list<std::string> folders);

} // namespace velmora::bench
