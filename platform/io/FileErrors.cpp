/*
 * Puts together the messages of file errors. Constructors given an error number get their reason
 * from systemReason, and paths go through nativeToCodePage before they enter a message.
 */
#include "platform/io/FileErrors.h"

#include "platform/text/CodePage.h"
#include "platform/text/Utf8.h"

#include <cstring>

namespace velmora::platform {

namespace {

// The reason goes in as given, for example: Cannot open file "a.txt". No such file or directory
std::string fileMessage(std::string_view verb, std::string_view path, std::string_view reason)
{
    std::string message = "Cannot ";
    message += verb;
    message += " file \"";
    message += nativeToCodePage(path);
    message += "\". ";
    message += reason;
    return message;
}

} // namespace

FileOpenError::FileOpenError(std::string_view path, int errorNumber)
    : Error(fileMessage("open", path, systemReason(errorNumber)))
{
}

FileOpenError::FileOpenError(std::string_view path, std::string_view reason)
    : Error(fileMessage("open", path, reason))
{
}

FileCreateError::FileCreateError(std::string_view path, int errorNumber)
    : Error(fileMessage("create", path, systemReason(errorNumber)))
{
}

FileCreateError::FileCreateError(std::string_view path, std::string_view reason)
    : Error(fileMessage("create", path, reason))
{
}

StreamWriteError StreamWriteError::withCopyAt(std::string_view copyPath)
{
    return StreamWriteError(keptCopy.with(nativeToCodePage(copyPath)));
}

std::string systemReason(int errorNumber)
{
    // The text is copied at once, because a later strerror call may overwrite its buffer.
    std::string reason = nativeToCodePage(std::strerror(errorNumber));
    if (!reason.empty() && reason.back() == '.')
        reason.pop_back();
    return reason;
}

std::string nativeToCodePage(std::string_view native)
{
    // Bytes that are not valid UTF-8 pass unchanged, so a path in another encoding still appears
    // in the message.
    if (!isValidUtf8(native))
        return std::string(native);
    return fromUtf8(native);
}

} // namespace velmora::platform
