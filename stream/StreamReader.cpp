#include "stream/StreamReader.h"

#include "platform/io/ByteSource.h"
#include "platform/model/ClassInfo.h"
#include "platform/model/ClassRegistry.h"
#include "platform/model/Component.h"
#include "platform/model/PropertyInfo.h"
#include "platform/model/WindowList.h"
#include "platform/text/CodePage.h"
#include "stream/ReadError.h"

#include <algorithm>
#include <limits>
#include <memory>

namespace velmora::stream {

using platform::Component;
using platform::Persistent;
using platform::PropertyInfo;
using platform::PropertyKind;
using platform::ValueTag;

namespace {

// Prefix flags of a record: the component exists already; a child position
// follows. The other two flags (nested tree root, reserved) change nothing
// for this reader.
constexpr std::uint8_t PrefixMin = 0xF0;
constexpr std::uint8_t FlagExisting = 0x01;
constexpr std::uint8_t FlagChildPosition = 0x02;

bool isTextTag(ValueTag tag)
{
    return tag == ValueTag::Text8 || tag == ValueTag::Text32 || tag == ValueTag::Utf8 || tag == ValueTag::Utf16;
}

bool isIntegerTag(ValueTag tag) { return tag == ValueTag::Int8 || tag == ValueTag::Int16 || tag == ValueTag::Int32; }

std::vector<std::string> splitPath(const std::string& path)
{
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        std::size_t dot = path.find('.', start);
        parts.push_back(path.substr(start, dot == std::string::npos ? std::string::npos : dot - start));
        if (dot == std::string::npos)
            return parts;
        start = dot + 1;
    }
}

} // namespace

StreamReader::StreamReader(platform::ByteSource& source) : m_source(source) {}

StreamReader::~StreamReader()
{
    try {
        finish();
    } catch (const std::exception&) {
        // The source refused to move back; the failure of the read, if any,
        // is the one being reported.
    }
}

void StreamReader::finish()
{
    std::size_t unread = m_end - m_pos;
    m_pos = m_end = 0;
    if (unread > 0)
        m_source.seekBack(unread);
}

Component& StreamReader::readRoot(Component& root)
{
    m_root = &root;
    m_loaded.clear();
    m_inLoaded.clear();
    m_loadedIndexed = false;
    m_pending.clear();

    if (readBytes(4) != "TPF0")
        fail("Invalid stream format");
    bool existing = false;
    readPrefix(&existing);
    readShortString(); // The class name: a stream is read into whatever root it is given.
    root.beginLoading();
    root.setName(uniqueRootName(readShortString()));
    m_loaded.push_back(&root);

    readRecordBodies(root);
    resolveReferences();
    for (Component* component : m_loaded)
        component->loaded();
    finish();
    return root;
}

std::string StreamReader::uniqueRootName(const std::string& name) const
{
    // An empty name names nothing, so it cannot clash with another window.
    if (name.empty())
        return name;
    std::string unique = name;
    for (int n = 1; platform::WindowList::instance().isNameTaken(unique, m_root); ++n)
        unique = name + "_" + std::to_string(n);
    return unique;
}

std::optional<int> StreamReader::readPrefix(bool* existing)
{
    *existing = false;
    if (peekByte() < PrefixMin)
        return std::nullopt;
    std::uint8_t flags = readByte() & 0x0F;
    *existing = (flags & FlagExisting) != 0;
    if (flags & FlagChildPosition)
        return static_cast<int>(readInteger());
    return std::nullopt;
}

// Records nest as deep as the stream says; the open records are kept on an
// explicit stack so that a damaged stream nesting thousands of records deep
// fails or succeeds like any other instead of exhausting the call stack.
void StreamReader::readRecordBodies(Component& root)
{
    std::vector<OpenRecord> open{{&root, nullptr, nullptr, std::nullopt}};
    try {
        while (!open.empty()) {
            OpenRecord& record = open.back();
            if (!record.inChildren) {
                while (peekByte() != 0)
                    readProperty(*record.component);
                readByte();
                record.inChildren = true;
            } else if (peekByte() != 0) {
                Component& parent = *record.component;
                open.push_back(beginChildRecord(parent)); // `record` is stale from here on.
            } else {
                readByte();
                endRecord(record);
                open.pop_back();
            }
        }
    } catch (...) {
        // Components this read created for records still open go, innermost
        // first; those whose records ended stay with the root.
        for (auto it = open.rbegin(); it != open.rend(); ++it)
            delete it->created;
        throw;
    }
}

StreamReader::OpenRecord StreamReader::beginChildRecord(Component& parent)
{
    bool existing = false;
    std::optional<int> position = readPrefix(&existing);
    std::string className = readShortString();
    std::string name = readShortString();

    if (existing) {
        Component* found = m_root->findComponent(name);
        if (!found)
            fail("Ancestor for '" + name + "' not found");
        return {found, &parent, nullptr, position};
    }

    const platform::ClassInfo* info = m_root->classInfo().findFieldClass(className);
    if (!info)
        info = platform::ClassRegistry::instance().find(className);
    if (!info || !info->isComponent || !info->create)
        fail("Class " + className + " not found");

    std::unique_ptr<Component> created(info->create(m_root));
    created->beginLoading();
    created->attachToParent(&parent);
    created->setName(name);
    Component* component = created.release();
    return {component, &parent, component, position};
}

void StreamReader::endRecord(const OpenRecord& record)
{
    if (!record.parent)
        return; // The root heads the loaded list already.
    if (record.childPosition)
        record.parent->setChildOrder(record.component, *record.childPosition);
    // A component this read created joins the list once, at its record's
    // end, unless a record flagged as existing put it there before. So the
    // list is searched only once such a record has been met.
    if (!record.created && !m_loadedIndexed) {
        m_inLoaded.insert(m_loaded.begin(), m_loaded.end());
        m_loadedIndexed = true;
    }
    if (!m_loadedIndexed || m_inLoaded.insert(record.component).second)
        m_loaded.push_back(record.component);
}

void StreamReader::readProperty(Component& component)
{
    std::string path = readShortString();
    try {
        readPropertyValue(component, path);
    } catch (const platform::Error& error) {
        const std::string& who = component.name().empty() ? component.classInfo().name : component.name();
        fail("Error reading " + who + "." + path + ": " + error.message());
    }
}

void StreamReader::readPropertyValue(Persistent& component, const std::string& path)
{
    std::vector<std::string> parts = splitPath(path);
    Persistent* object = &component;
    for (std::size_t i = 0; i + 1 < parts.size(); ++i) {
        const PropertyInfo* property = object->classInfo().findProperty(parts[i]);
        if (!property) {
            skipValue();
            fail("Property " + parts[i] + " does not exist");
        }
        // Only a nested object the owner holds (a font, a list) can be
        // passed through; a reference to another component cannot.
        Persistent* nested = property->kind == PropertyKind::Object && !property->setReference && property->getObject
                                 ? property->getObject(*object)
                                 : nullptr;
        if (!nested) {
            skipValue();
            fail("Invalid property path");
        }
        object = nested;
    }

    const std::string& last = parts.back();
    if (const PropertyInfo* property = object->classInfo().findProperty(last)) {
        readValue(*object, *property);
        return;
    }
    for (const platform::CustomProperty& custom : object->classInfo().customs) {
        if (custom.read && platform::sameName(custom.name, last)) {
            custom.read(*object, *this);
            return;
        }
    }
    skipValue();
    fail("Property " + last + " does not exist");
}

void StreamReader::readValue(Persistent& object, const PropertyInfo& property)
{
    if (!property.writable())
        fail("Property is read-only");
    switch (property.kind) {
    case PropertyKind::Integer:
        property.setOrdinal(object, readIntegerValue(property));
        return;
    case PropertyKind::Char:
        property.setOrdinal(object, readCharValue());
        return;
    case PropertyKind::Enumeration:
        property.setOrdinal(object, readEnumValue(property));
        return;
    case PropertyKind::Set:
        property.setOrdinal(object, readSetValue(property));
        return;
    case PropertyKind::Text: {
        ValueTag tag = readTag();
        if (!isTextTag(tag))
            failInvalidValue();
        property.setText(object, readTextPayload(tag));
        return;
    }
    case PropertyKind::Event:
        readEventValue(object, property);
        return;
    case PropertyKind::Object:
        readObjectValue(object, property);
        return;
    }
}

std::int64_t StreamReader::readIntegerValue(const PropertyInfo& property)
{
    ValueTag tag = readTag();
    if (tag == ValueTag::Symbol) {
        std::string name = readShortString();
        std::optional<std::int32_t> value = property.idents ? property.idents->valueOf(name) : std::nullopt;
        if (!value)
            failInvalidValue();
        return *value;
    }
    if (!isIntegerTag(tag))
        failInvalidValue();
    return readIntegerPayload(tag);
}

std::int64_t StreamReader::readCharValue()
{
    ValueTag tag = readTag();
    if (!isTextTag(tag))
        failInvalidValue();
    std::string text = readTextPayload(tag);
    if (text.size() > 1)
        failInvalidValue();
    return text.empty() ? 0 : static_cast<unsigned char>(text[0]);
}

std::int64_t StreamReader::readEnumValue(const PropertyInfo& property)
{
    std::optional<std::string> name = readIdentPayload(readTag());
    std::optional<int> ordinal = name && property.enumType ? property.enumType->ordinalOf(*name) : std::nullopt;
    if (!ordinal)
        failInvalidValue();
    return *ordinal;
}

std::int64_t StreamReader::readSetValue(const PropertyInfo& property)
{
    if (readTag() != ValueTag::Set || !property.enumType)
        failInvalidValue();
    std::uint32_t mask = 0;
    for (std::string name = readShortString(); !name.empty(); name = readShortString()) {
        std::optional<int> ordinal = property.enumType->ordinalOf(name);
        if (!ordinal) {
            while (!readShortString().empty()) {
            }
            failInvalidValue();
        }
        if (*ordinal <= 31)
            mask |= std::uint32_t{1} << *ordinal;
    }
    return mask;
}

void StreamReader::readEventValue(Persistent& object, const PropertyInfo& property)
{
    ValueTag tag = readTag();
    if (tag == ValueTag::Nil) {
        property.setEvent(object, {});
        return;
    }
    std::optional<std::string> name = readIdentPayload(tag);
    const platform::HandlerInfo* handler = name ? m_root->classInfo().findHandler(*name) : nullptr;
    // A handler of another event shape would be called with arguments it
    // does not take, so it is refused like an unknown one.
    if (!handler || handler->signature != property.signature)
        failInvalidValue();
    property.setEvent(object, {m_root, handler});
}

void StreamReader::readObjectValue(Persistent& object, const PropertyInfo& property)
{
    // A nested object (a font, a list) is always there: it takes its values
    // through dotted names and cannot be replaced or removed by a value.
    if (!property.setReference)
        failInvalidValue();
    ValueTag tag = readTag();
    if (tag == ValueTag::Nil) {
        property.setReference(object, nullptr);
        return;
    }
    std::optional<std::string> name = readIdentPayload(tag);
    if (!name)
        failInvalidValue();
    m_pending.push_back({&object, &property, std::move(*name)});
}

void StreamReader::resolveReferences()
{
    for (const PendingReference& pending : m_pending) {
        Component* target = m_root->findComponent(pending.name);
        if (!target && platform::sameName(pending.name, "Owner"))
            target = m_root;
        if (target)
            pending.property->setReference(*pending.object, target);
    }
    m_pending.clear();
}

// ValueReader.

ValueTag StreamReader::nextTag() { return static_cast<ValueTag>(peekByte()); }

std::int64_t StreamReader::readInteger()
{
    ValueTag tag = readTag();
    if (!isIntegerTag(tag))
        failInvalidValue();
    return readIntegerPayload(tag);
}

std::string StreamReader::readIdent()
{
    std::optional<std::string> name = readIdentPayload(readTag());
    if (!name)
        failInvalidValue();
    return *name;
}

bool StreamReader::readBoolean()
{
    ValueTag tag = readTag();
    if (tag != ValueTag::False && tag != ValueTag::True)
        failInvalidValue();
    return tag == ValueTag::True;
}

std::string StreamReader::readText()
{
    ValueTag tag = readTag();
    if (!isTextTag(tag))
        failInvalidValue();
    return readTextPayload(tag);
}

void StreamReader::readListBegin()
{
    if (nextTag() != ValueTag::ListBegin) {
        skipValue();
        failInvalidValue();
    }
    readByte();
}

void StreamReader::readListEnd()
{
    if (nextTag() != ValueTag::End) {
        skipValue();
        failInvalidValue();
    }
    readByte();
}

bool StreamReader::atListEnd() { return nextTag() == ValueTag::End; }

std::string StreamReader::readBlob()
{
    if (nextTag() != ValueTag::Blob) {
        skipValue();
        failInvalidValue();
    }
    readByte();
    return readBytes(readLongLength());
}

// Lists and collections nest; what is open is counted on an explicit stack,
// so that a stream of nothing but list openings cannot exhaust the call
// stack.
void StreamReader::skipValue()
{
    enum class Open { List, Collection, Item };
    std::vector<Open> open;
    do {
        if (!open.empty()) {
            if (peekByte() == 0) {
                readByte();
                open.pop_back();
                continue;
            }
            if (open.back() == Open::Collection) {
                // An item: an optional integer, then its property entries
                // between a list opening and an end.
                if (isIntegerTag(nextTag()))
                    skipPayload(readTag());
                if (readTag() != ValueTag::ListBegin)
                    failInvalidValue();
                open.push_back(Open::Item);
                continue;
            }
            if (open.back() == Open::Item)
                readShortString();
        }
        ValueTag tag = readTag();
        if (tag == ValueTag::ListBegin)
            open.push_back(Open::List);
        else if (tag == ValueTag::Collection)
            open.push_back(Open::Collection);
        else
            skipPayload(tag);
    } while (!open.empty());
}

void StreamReader::failInvalidValue() { fail("Invalid property value"); }

void StreamReader::fail(std::string message) { throw ReadError(std::move(message)); }

// Payloads by tag.

std::optional<std::string> StreamReader::readIdentPayload(ValueTag tag)
{
    switch (tag) {
    case ValueTag::Symbol: return readShortString();
    case ValueTag::False: return "False";
    case ValueTag::True: return "True";
    case ValueTag::Nil: return "nil";
    case ValueTag::End: return "Null";
    default: return std::nullopt;
    }
}

std::string StreamReader::readTextPayload(ValueTag tag)
{
    switch (tag) {
    case ValueTag::Text8: return readBytes(readByte());
    case ValueTag::Text32: return readBytes(readLongLength());
    case ValueTag::Utf8: return platform::fromUtf8(readBytes(readLongLength()));
    case ValueTag::Utf16: {
        std::size_t units = readLongLength();
        std::string bytes = readBytes(2 * units);
        std::u16string text(units, u'\0');
        for (std::size_t i = 0; i < units; ++i)
            text[i] = static_cast<char16_t>(static_cast<unsigned char>(bytes[2 * i]) |
                                            (static_cast<unsigned char>(bytes[2 * i + 1]) << 8));
        return platform::fromUtf16(text);
    }
    default: failInvalidValue();
    }
}

std::int64_t StreamReader::readIntegerPayload(ValueTag tag)
{
    switch (tag) {
    case ValueTag::Int8: return static_cast<std::int8_t>(readLittleEndian(1));
    case ValueTag::Int16: return static_cast<std::int16_t>(readLittleEndian(2));
    case ValueTag::Int32: return static_cast<std::int32_t>(readLittleEndian(4));
    default: failInvalidValue();
    }
}

void StreamReader::skipPayload(ValueTag tag)
{
    switch (tag) {
    case ValueTag::End:
    case ValueTag::False:
    case ValueTag::True:
    case ValueTag::Nil:
        return;
    case ValueTag::Int8: skipBytes(1); return;
    case ValueTag::Int16: skipBytes(2); return;
    case ValueTag::Int32:
    case ValueTag::Float32: skipBytes(4); return;
    case ValueTag::Currency:
    case ValueTag::DateTime:
    case ValueTag::Int64: skipBytes(8); return;
    case ValueTag::Float80: skipBytes(10); return;
    case ValueTag::Text8:
    case ValueTag::Symbol: skipBytes(readByte()); return;
    case ValueTag::Blob:
    case ValueTag::Text32:
    case ValueTag::Utf8: skipBytes(readLongLength()); return;
    case ValueTag::Utf16: skipBytes(2 * readLongLength()); return;
    case ValueTag::Set:
        while (!readShortString().empty()) {
        }
        return;
    case ValueTag::ListBegin:
    case ValueTag::Collection:
        break; // Nested values: skipValue walks them.
    }
    // No other byte is a tag, so what follows cannot be found.
    failInvalidValue();
}

// Bytes.

std::string StreamReader::readShortString() { return readBytes(readByte()); }

std::size_t StreamReader::readLongLength()
{
    auto length = static_cast<std::int32_t>(readLittleEndian(4));
    if (length < 0)
        fail("Stream read error");
    return static_cast<std::size_t>(length);
}

std::uint64_t StreamReader::readLittleEndian(int bytes)
{
    std::uint64_t value = 0;
    for (int i = 0; i < bytes; ++i)
        value |= std::uint64_t{readByte()} << (8 * i);
    return value;
}

std::uint8_t StreamReader::peekByte()
{
    fill();
    return static_cast<std::uint8_t>(m_buffer[m_pos]);
}

std::uint8_t StreamReader::readByte()
{
    fill();
    ++m_consumed;
    return static_cast<std::uint8_t>(m_buffer[m_pos++]);
}

// Reads what is there in pieces rather than reserving the announced length
// first, so a damaged length costs no more memory than the source holds.
std::string StreamReader::readBytes(std::size_t n)
{
    std::string bytes;
    while (bytes.size() < n) {
        fill();
        std::size_t take = std::min(n - bytes.size(), m_end - m_pos);
        bytes.append(m_buffer.data() + m_pos, take);
        m_pos += take;
        m_consumed += take;
    }
    return bytes;
}

void StreamReader::skipBytes(std::size_t n)
{
    while (n > 0) {
        fill();
        std::size_t take = std::min(n, m_end - m_pos);
        m_pos += take;
        m_consumed += take;
        n -= take;
    }
}

void StreamReader::fill()
{
    if (m_pos < m_end)
        return;
    m_pos = 0;
    m_end = m_source.read(m_buffer.data(), m_buffer.size());
    if (m_end == 0)
        fail("Stream read error");
}

} // namespace velmora::stream
