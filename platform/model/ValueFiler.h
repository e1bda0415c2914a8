#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace velmora::platform {

// What a custom property may write: one value, made of these pieces. The
// stream writer implements it; the component classes only call it.
class ValueWriter {
public:
    virtual ~ValueWriter() = default;
    virtual void writeInteger(std::int64_t value) = 0;      // smallest integer tag that holds it
    virtual void writeIdent(std::string_view name) = 0;     // False/True/Null/nil as bare tags
    virtual void writeStringLine(std::string_view line) = 0; // single-byte text, never UTF-16
    virtual void writeListBegin() = 0;
    virtual void writeListEnd() = 0;
    virtual void writeBlob(std::string_view bytes) = 0;
};

// What a custom property may read. Every method fails with the reader's own
// error ("Invalid property value", "Stream read error") when the stream does
// not hold what it asks for.
class ValueReader {
public:
    virtual ~ValueReader() = default;
    virtual std::int64_t readInteger() = 0;        // Int8, Int16 or Int32
    virtual std::string readIdent() = 0;           // Symbol, False, True, Nil or End, as a name
    virtual bool readBoolean() = 0;                // False or True
    virtual std::string readText() = 0;            // any text tag, as single-byte text
    virtual void appendText(std::string& out) = 0; // the same, appended to out
    // Reads a text value as appendText does, failing the same way, but keeps
    // none of it: the length the single-byte text would have.
    virtual std::size_t skipText() = 0;
    // Passes over the texts of a list up to its end, which it leaves
    // unread, each as skipText does and failing as it does, and returns
    // false at once after the text that takes the sum of their lengths,
    // `extra` added for each, past `limit`. A reader may pass over them in
    // bulk, and measure them only where the sum may come near the limit.
    virtual bool skipTexts(std::size_t extra, std::size_t limit)
    {
        std::size_t size = 0;
        while (!atListEnd()) {
            size += skipText() + extra;
            if (size > limit)
                return false;
        }
        return true;
    }
    virtual void readListBegin() = 0;              // requires ListBegin
    virtual void readListEnd() = 0;                // requires End
    virtual bool atListEnd() = 0;                  // the next tag is End
    virtual std::string readBlob() = 0;            // requires Blob (skips another value first)
    virtual void skipValue() = 0;
    [[noreturn]] virtual void failInvalidValue() = 0; // "Invalid property value"
};

} // namespace velmora::platform
