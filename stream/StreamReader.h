#pragma once

#include "platform/model/ValueFiler.h"
#include "stream/ByteReader.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace velmora::platform {
class ByteSource;
class Component;
class Persistent;
struct PropertyInfo;
} // namespace velmora::platform

namespace velmora::stream {

// Rebuilds a component tree from a component stream into a root that already
// exists: creates the components its records name (owned by the root),
// names them, sets their properties, binds events to the root's handlers by
// name and resolves references by name once the root's record is read.
//
// It reads ahead up to BufferSize bytes, looks ahead by one byte at most,
// and when finished gives back to the source what it read but did not
// consume, so the source stands right after the stream. Every failure of the stream itself is
// a ReadError with the exact text the person is shown and the offset where
// the item it refuses starts (the signature, a record, a property entry, an
// end byte); a source that fails to read passes its own.
//
// Custom properties read their one value through the ValueReader side.
class StreamReader final : public platform::ValueReader {
public:
    static constexpr std::size_t BufferSize = ByteReader::BufferSize;

    explicit StreamReader(platform::ByteSource& source);
    // Gives back the unconsumed bytes, also after a failed read.
    ~StreamReader() override;

    StreamReader(const StreamReader&) = delete;
    StreamReader& operator=(const StreamReader&) = delete;

    // Reads one stream into `root` and returns it; finishes the reader on
    // success. After a failure the root keeps what was read, without loaded
    // notifications and with its references unresolved.
    platform::Component& readRoot(platform::Component& root);

    // Moves the source back over the bytes read ahead but not consumed.
    void finish() { m_bytes.finish(); }

    // The number of bytes consumed so far.
    std::uint64_t position() const { return m_bytes.position(); }

    // ValueReader.
    std::int64_t readInteger() override;
    std::string readIdent() override;
    bool readBoolean() override;
    std::string readText() override;
    void appendText(std::string& out) override;
    std::size_t skipText() override;
    bool skipTexts(std::size_t extra, std::size_t limit) override;
    void readListBegin() override;
    void readListEnd() override;
    bool atListEnd() override;
    std::string readBlob() override;
    void skipValue() override;
    [[noreturn]] void failInvalidValue() override;

private:
    bool walkTexts(bool measure, std::size_t extra, std::size_t limit);
    struct PendingReference {
        platform::Persistent* object;
        const platform::PropertyInfo* property;
        std::string name;
        // The property entry, for the message and offset of a refusal.
        std::string component;
        std::string path;
        std::uint64_t offset;
    };
    // The property entry being read.
    struct Entry {
        std::string component;
        std::string path;
        std::uint64_t offset = 0;
    };
    // A record whose body is being read.
    struct OpenRecord {
        platform::Component* component;
        platform::Component* parent;       // null for the root
        platform::Component* created;      // set when this read created it
        std::optional<int> childPosition;
        bool inChildren = false;
    };

    void readStream(platform::Component& root);
    void readRecordBodies(platform::Component& root);
    OpenRecord beginChildRecord(platform::Component& parent);
    void endRecord(const OpenRecord& record);
    std::optional<int> readPrefix(bool* existing);
    std::string uniqueRootName(const std::string& name) const;

    void readProperty(platform::Component& component);
    void readPropertyValue(platform::Persistent& object, const std::string& path);
    void readValue(platform::Persistent& object, const platform::PropertyInfo& property);
    std::int64_t readIntegerValue(const platform::PropertyInfo& property);
    std::int64_t readCharValue();
    std::int64_t readEnumValue(const platform::PropertyInfo& property);
    std::int64_t readSetValue(const platform::PropertyInfo& property);
    void readEventValue(platform::Persistent& object, const platform::PropertyInfo& property);
    void readObjectValue(platform::Persistent& object, const platform::PropertyInfo& property);
    void resolveReferences();

    std::optional<std::string> readIdentPayload(ValueTag tag);
    std::string readTextPayload(ValueTag tag);
    void appendTextPayload(ValueTag tag, std::string& out);
    std::int64_t readIntegerPayload(ValueTag tag);
    [[noreturn]] static void fail(std::string message);

    ValueTag nextTag() { return static_cast<ValueTag>(m_bytes.peekByte()); }

    ByteReader m_bytes;

    platform::Component* m_root = nullptr;
    std::vector<platform::Component*> m_loaded;
    std::unordered_set<const platform::Component*> m_inLoaded; // m_loaded, once indexed
    bool m_loadedIndexed = false;
    std::vector<PendingReference> m_pending;
    Entry m_entry;
    std::uint64_t m_item = 0; // where the item being read starts
    std::string m_skipped; // a text that skipText measures
};

} // namespace velmora::stream
