#pragma once

#include "platform/io/FileIdentity.h"

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace velmora::platform {
class TMemo;
} // namespace velmora::platform

namespace velmora::ui {

// Document files: plain single-byte text, CR LF line ends once loaded. Paths
// are native paths, exactly as the file dialogs return them (UTF-8 as a
// rule), never their single-byte rendering that NomFichier holds.

// Reads the file at `path` into `memo`: every byte of it, each CR LF, lone CR
// and lone LF made one CR LF, every other byte (zero bytes too) unchanged.
// Returns what the file read was (FileIdentity, with the digest of the bytes
// read where it needs one), or nothing when the person cancelled the load.
// Only a regular file is read (FileOpenError for a named pipe, a device, a
// socket), and nothing in the load waits on the file: one that reports no
// size (of /proc) gives what it holds at once.
//
// The file is read and its line ends made uniform in steps. A load that
// runs longer than the progress delay shows a modal progress box, so that
// the window keeps repainting and nothing in it can be used while the text
// comes in; its "Annuler" button cancels the load, which then returns
// nothing and leaves the memo as it was. A failure (FileOpenError,
// StreamReadError, MemoCapacityError for a file larger than the memo can
// hold, decided before reading it) leaves the memo as it was too.
std::optional<platform::FileIdentity> loadDocument(platform::TMemo& memo, const std::string& path);

// How long a load runs before its progress box shows (about a third of a
// second). Tests set it to see the box on a small file.
void setProgressDelay(std::chrono::milliseconds delay);

// Writes `text` byte for byte to the file at `path`, adding nothing, through
// SafeFileWriter: replaced in one step where that keeps the file's links and
// owner, else written in place with its old content copied aside, so that a
// failure (FileCreateError, StreamWriteError) leaves the earlier file whole.
void writeDocument(const std::string& path, std::string_view text);

} // namespace velmora::ui
