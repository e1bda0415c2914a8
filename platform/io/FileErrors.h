#pragma once

#include "platform/base/Error.h"
#include "platform/base/MessageForm.h"

#include <string>
#include <string_view>
#include <utility>

namespace velmora::platform {

// The failures of file access, each with the text the person is shown. Paths
// are native file-system paths (the bytes the system holds, UTF-8 as a rule);
// the messages carry them, and the system's reason, converted to the system
// code page like every text of the program.

// "Cannot open file \"<path>\". <reason>": a file to read could not be opened.
class FileOpenError : public Error {
public:
    FileOpenError(std::string_view path, int errorNumber);
    // A reason of the program's own, in the system code page, for what the
    // system does not refuse but the program does.
    FileOpenError(std::string_view path, std::string_view reason);
};

// The reason given for opening a named pipe, a device or a socket as a file,
// or for writing one where only a regular file will do.
inline constexpr std::string_view notRegularFileReason = "Not a regular file";

// "Cannot create file \"<path>\". <reason>": a file to write could not be
// created.
class FileCreateError : public Error {
public:
    // A reason the system has no error number for.
    static constexpr std::string_view replacedMeanwhile = "The file was replaced by another while it was opened";

    FileCreateError(std::string_view path, int errorNumber);
    FileCreateError(std::string_view path, std::string_view reason);
};

// A write, flush or replacement failed after the file was created. Where the
// earlier content could not be put back, the message says where its copy is.
class StreamWriteError : public Error {
public:
    static constexpr MessageForm form = MessageForm::fixed("Stream write error");
    static constexpr MessageForm keptCopy =
        MessageForm::around("Stream write error. L'ancien contenu du fichier est conserv\xE9 dans \"", "\"");
    // The target's folder was moved or replaced while the file was written.
    static constexpr MessageForm folderMoved =
        MessageForm::fixed("Stream write error. The folder was moved while the file was written");
    StreamWriteError() : Error(form.text()) {}
    explicit StreamWriteError(std::string message) : Error(std::move(message)) {}
    // The error naming the copy of the earlier content at the native path.
    static StreamWriteError withCopyAt(std::string_view copyPath);
};

// A read failed after the file was opened (an I/O error of the medium).
class StreamReadError : public Error {
public:
    static constexpr MessageForm form = MessageForm::fixed("Stream read error");
    StreamReadError() : Error(form.text()) {}
};

// The system's text for an error number in the system code page, without a
// final period: the error box appends its own.
std::string systemReason(int errorNumber);

// Native text (a path, a system message) in the system code page: valid UTF-8
// is converted, anything else is kept byte for byte.
std::string nativeToCodePage(std::string_view native);

} // namespace velmora::platform
