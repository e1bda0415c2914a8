/*
 * Turns an exception into a readable description by testing its dynamic type, one class after
 * another; the first match decides. Only the stream read errors supply an offset, and the other
 * branches leave it empty.
 */
#include "preserve/FailureKind.h"

#include "platform/io/FileErrors.h"
#include "preserve/MissingComponentError.h"
#include "stream/ReadError.h"
#include "stream/ReadMessages.h"

namespace velmora::preserve {

FailureKind describeFailure(const std::exception& failure)
{
    if (const auto* read = dynamic_cast<const stream::ReadError*>(&failure)) {
        // An unknown class is told apart from other read errors by its message text, so a change
        // to the classNotFound form also affects this choice.
        if (stream::messages::classNotFound.matches(read->message()))
            return {"The preservation file names a class the window does not know", read->offset()};
        return {"The preservation file cannot be read: it is damaged or was not written by this program",
                read->offset()};
    }
    if (dynamic_cast<const MissingComponentError*>(&failure))
        return {"The preservation file does not hold the whole window", std::nullopt};
    if (dynamic_cast<const platform::FileOpenError*>(&failure))
        return {"The preservation file cannot be opened", std::nullopt};
    if (dynamic_cast<const platform::StreamReadError*>(&failure))
        return {"The preservation file cannot be read from the disk", std::nullopt};
    if (dynamic_cast<const platform::FileCreateError*>(&failure))
        return {"The preservation file cannot be created", std::nullopt};
    if (dynamic_cast<const platform::StreamWriteError*>(&failure))
        return {"Writing the preservation file failed", std::nullopt};
    // Any exception that matched none of the types above ends here, including standard ones such
    // as std::bad_alloc.
    return {"The main window could not be built or closed", std::nullopt};
}

} // namespace velmora::preserve
