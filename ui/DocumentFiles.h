#pragma once

#include "platform/io/FileIdentity.h"

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace velmora::platform {
class BackgroundWriter;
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

// How long a load runs before its progress box shows, unless set otherwise:
// below about a third of a second a person sees no wait. Tests set it to see
// the box on a small file.
inline constexpr std::chrono::milliseconds defaultProgressDelay{333};
void setProgressDelay(std::chrono::milliseconds delay);

// Writes the memo's text as it stands, byte for byte and adding nothing, to
// the file at `path` through SafeFileWriter: replaced in one step where that
// keeps the file's links and owner, else written in place with its old
// content copied aside, so that a failure (FileCreateError,
// StreamWriteError) leaves the earlier file whole. It runs on
// `writer`'s thread, straight from the memo's own bytes (no copy of the
// text is made), while the window stays usable; returns once the file is
// written, after `outcome` has run, or throws what the write failed with.
// What is typed meanwhile stays a change: the memo's snapshot becomes the
// text written, when `outcome` takes it (DocumentState::takeWrittenTexteEnregistre).
// `outcome(written, identity)` runs as the write's outcome comes back, with
// what the file is once written (the digest of the bytes written taken as
// they went), before any command the person started meanwhile goes on, so
// that it finds the document's state as the write left it.
void writeDocument(const std::string& path, platform::TMemo& memo, platform::BackgroundWriter& writer,
                   const std::function<void(bool written, std::optional<platform::FileIdentity> identity)>& outcome);

} // namespace velmora::ui
