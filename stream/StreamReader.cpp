#include "stream/StreamReader.h"

#include "platform/io/ByteSource.h"
#include "platform/model/ClassInfo.h"
#include "platform/model/ClassRegistry.h"
#include "platform/model/ComponentError.h"
#include "platform/model/Component.h"
#include "platform/model/PropertyInfo.h"
#include "platform/model/WindowList.h"
#include "platform/text/CodePage.h"
#include "stream/ReadError.h"
#include "stream/ReadMessages.h"
#include "stream/WireFormat.h"

#include <limits>
#include <memory>

namespace velmora::stream {

using platform::Component;
using platform::Persistent;
using platform::PropertyInfo;
using platform::PropertyKind;

namespace {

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

StreamReader::StreamReader(platform::ByteSource& source) : m_bytes(source) {}

StreamReader::~StreamReader()
{
    try {
        finish();
    } catch (const std::exception&) {
        // The source refused to move back; the failure of the read, if any,
        // is the one being reported.
    }
}

Component& StreamReader::readRoot(Component& root)
{
    // A failure tells where the item it refuses starts: the signature, a
    // record, a property entry or an end byte. A naming failure comes from
    // the component model; in a stream it is a stream that cannot be read
    // like any other.
    try {
        readStream(root);
    } catch (ReadError& error) {
        if (!error.offset())
            error.setOffset(m_item);
        throw;
    } catch (const platform::ComponentError& error) {
        ReadError located(error.message());
        located.setOffset(m_item);
        throw located;
    }
    return root;
}

void StreamReader::readStream(Component& root)
{
    m_root = &root;
    m_loaded.clear();
    m_inLoaded.clear();
    m_loadedIndexed = false;
    m_pending.clear();

    m_item = position();
    if (m_bytes.readBytes(Signature.size()) != Signature)
        fail(messages::invalidStreamFormat.text());
    m_item = position();
    bool existing = false;
    readPrefix(&existing);
    m_bytes.readShortString(); // The class name: a stream is read into whatever root it is given.
    root.beginLoading();
    root.setName(uniqueRootName(m_bytes.readShortString()));
    m_loaded.push_back(&root);

    readRecordBodies(root);
    resolveReferences();
    for (Component* component : m_loaded)
        component->loaded();
    finish();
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
    if (m_bytes.peekByte() < PrefixMin)
        return std::nullopt;
    // The other flags (nested tree root, reserved) change nothing here.
    std::uint8_t flags = m_bytes.readByte() & 0x0F;
    *existing = (flags & PrefixExisting) != 0;
    if (flags & PrefixChildPosition)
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
            m_item = position(); // a property entry, a record or an end byte
            if (!record.inChildren) {
                while (m_bytes.peekByte() != 0) {
                    readProperty(*record.component);
                    m_item = position();
                }
                m_bytes.readByte();
                record.inChildren = true;
            } else if (m_bytes.peekByte() != 0) {
                Component& parent = *record.component;
                open.push_back(beginChildRecord(parent)); // `record` is stale from here on.
            } else {
                m_bytes.readByte();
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
    std::string className = m_bytes.readShortString();
    std::string name = m_bytes.readShortString();

    if (existing) {
        Component* found = m_root->findComponent(name);
        if (!found)
            fail(messages::ancestorNotFound.with(name));
        return {found, &parent, nullptr, position};
    }

    const platform::ClassInfo* info = m_root->classInfo().findFieldClass(className);
    if (!info)
        info = platform::ClassRegistry::instance().find(className);
    if (!info || !info->isComponent || !info->create)
        fail(messages::classNotFound.with(className));

    std::unique_ptr<Component> created(info->create(m_root));
    created->beginLoading();
    created->attachToParent(&parent);
    created->setName(name);
    // Such a component is written only inside its parent, so one that found
    // none would vanish from the next stream written: the file is refused
    // instead.
    if (created->needsParent() && !created->hasParent()) {
        auto named = [](const Component& c) { return c.name().empty() ? c.classInfo().name : c.name(); };
        fail(messages::cannotPlace.with(named(*created) + " inside " + named(parent)));
    }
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
    m_entry.offset = m_item;
    m_entry.path = m_bytes.readShortString();
    m_entry.component = component.name().empty() ? component.classInfo().name : component.name();
    try {
        readPropertyValue(component, m_entry.path);
    } catch (const platform::Error& error) {
        ReadError wrapped(errorReading(m_entry.component, m_entry.path, error.message()));
        wrapped.setOffset(m_entry.offset);
        throw wrapped;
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
            fail(messages::propertyDoesNotExist.with(parts[i]));
        }
        // Only a nested object the owner holds (a font, a list) can be
        // passed through; a reference to another component cannot.
        Persistent* nested = property->kind == PropertyKind::Object && !property->setReference && property->getObject
                                 ? property->getObject(*object)
                                 : nullptr;
        if (!nested) {
            skipValue();
            fail(messages::invalidPropertyPath.text());
        }
        object = nested;
    }

    const std::string& last = parts.back();
    if (const PropertyInfo* property = object->classInfo().findProperty(last)) {
        readValue(*object, *property);
        return;
    }
    if (const platform::CustomProperty* custom = object->classInfo().findCustom(last); custom && custom->read) {
        custom->read(*object, *this);
        return;
    }
    skipValue();
    fail(messages::propertyDoesNotExist.with(last));
}

void StreamReader::readValue(Persistent& object, const PropertyInfo& property)
{
    if (!property.writable())
        fail(messages::propertyReadOnly.text());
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
        ValueTag tag = m_bytes.readTag();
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
    ValueTag tag = m_bytes.readTag();
    if (tag == ValueTag::Symbol) {
        std::string name = m_bytes.readShortString();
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
    ValueTag tag = m_bytes.readTag();
    if (!isTextTag(tag))
        failInvalidValue();
    std::string text = readTextPayload(tag);
    if (text.size() > 1)
        failInvalidValue();
    return text.empty() ? 0 : static_cast<unsigned char>(text[0]);
}

std::int64_t StreamReader::readEnumValue(const PropertyInfo& property)
{
    std::optional<std::string> name = readIdentPayload(m_bytes.readTag());
    std::optional<int> ordinal = name && property.enumType ? property.enumType->ordinalOf(*name) : std::nullopt;
    if (!ordinal)
        failInvalidValue();
    return *ordinal;
}

std::int64_t StreamReader::readSetValue(const PropertyInfo& property)
{
    if (m_bytes.readTag() != ValueTag::Set || !property.enumType)
        failInvalidValue();
    std::uint32_t mask = 0;
    for (std::string name = m_bytes.readShortString(); !name.empty(); name = m_bytes.readShortString()) {
        std::optional<int> ordinal = property.enumType->ordinalOf(name);
        if (!ordinal) {
            while (!m_bytes.readShortString().empty()) {
            }
            failInvalidValue();
        }
        // A set holds 32 members at most: a member of a larger element type
        // has no bit to go in and is dropped, as the format has it.
        if (*ordinal <= 31)
            mask |= std::uint32_t{1} << *ordinal;
    }
    return mask;
}

void StreamReader::readEventValue(Persistent& object, const PropertyInfo& property)
{
    ValueTag tag = m_bytes.readTag();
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
    ValueTag tag = m_bytes.readTag();
    if (tag == ValueTag::Nil) {
        property.setReference(object, nullptr);
        return;
    }
    std::optional<std::string> name = readIdentPayload(tag);
    if (!name)
        failInvalidValue();
    m_pending.push_back({&object, &property, std::move(*name), m_entry.component, m_entry.path, m_entry.offset});
}

void StreamReader::resolveReferences()
{
    // A name that finds no component leaves the property without one: the
    // component may have been renamed or left out of the file by hand, and
    // an empty reference costs nothing more than the entry itself.
    for (const PendingReference& pending : m_pending) {
        Component* target = m_root->findComponent(pending.name);
        if (!target && platform::sameName(pending.name, "Owner"))
            target = m_root;
        // A component of another class (a memo named as the menu) would
        // leave the property without one, and the file written at the end
        // without the entry, so the stream is refused as for a bad value.
        if (target && pending.property->takesReference && !pending.property->takesReference(*target)) {
            ReadError refused(errorReading(pending.component, pending.path, messages::invalidPropertyValue.text()));
            refused.setOffset(pending.offset);
            throw refused;
        }
        if (target)
            pending.property->setReference(*pending.object, target);
    }
    m_pending.clear();
}

// ValueReader.

std::int64_t StreamReader::readInteger()
{
    ValueTag tag = m_bytes.readTag();
    if (!isIntegerTag(tag))
        failInvalidValue();
    return readIntegerPayload(tag);
}

std::string StreamReader::readIdent()
{
    std::optional<std::string> name = readIdentPayload(m_bytes.readTag());
    if (!name)
        failInvalidValue();
    return *name;
}

bool StreamReader::readBoolean()
{
    ValueTag tag = m_bytes.readTag();
    if (tag != ValueTag::False && tag != ValueTag::True)
        failInvalidValue();
    return tag == ValueTag::True;
}

std::string StreamReader::readText()
{
    std::string text;
    appendText(text);
    return text;
}

void StreamReader::appendText(std::string& out)
{
    ValueTag tag = m_bytes.readTag();
    if (!isTextTag(tag))
        failInvalidValue();
    appendTextPayload(tag, out);
}

// Single-byte texts are passed over unread; UTF-8 and UTF-16 texts are
// measured as decoded, since their single-byte length is known only so.
// Either way the failures are those of appendText.
std::size_t StreamReader::skipText()
{
    ValueTag tag = m_bytes.readTag();
    std::size_t length = 0;
    switch (tag) {
    case ValueTag::Text8: length = m_bytes.readByte(); break;
    case ValueTag::Text32: length = m_bytes.readLongLength(); break;
    default:
        if (!isTextTag(tag))
            failInvalidValue();
        if (tag == ValueTag::Utf8) {
            // Measured in a scratch copy that keeps its room from line to line.
            m_skipped.clear();
            m_bytes.appendBytes(m_skipped, m_bytes.readLongLength());
            return platform::lengthFromUtf8(m_skipped);
        }
        m_skipped.clear();
        appendTextPayload(tag, m_skipped);
        return m_skipped.size();
    }
    m_bytes.skipBytes(length);
    return length;
}

// A list far shorter than the limit, as the memo's lines are, is passed over
// by the texts' tags and lengths alone: a text is no longer than its payload
// and its tag and length take two bytes or more, so while `extra` is at most
// two, the sum stays within the list's bytes. Only a list whose bytes pass
// the limit is walked again from its start, each text measured.
bool StreamReader::skipTexts(std::size_t extra, std::size_t limit)
{
    if (extra <= 2) {
        const std::uint64_t start = m_bytes.position();
        if (walkTexts(false, extra, limit))
            return true;
        m_bytes.rewindTo(start);
    }
    return walkTexts(true, extra, limit);
}

// One walk over the list's texts. The texts that lie whole in what is read
// ahead are passed over there, by their tags and lengths (UTF-8 ones
// measured where they lie when `measure`); the end of the list, a text that
// runs past what is read ahead, and any other item go the way of skipText,
// one at a time, so that every failure is its own. Measuring, it returns
// false after the text that takes the sum past `limit`; not measuring, after
// the text that takes the list's bytes past it, which comes no later.
bool StreamReader::walkTexts(bool measure, std::size_t extra, std::size_t limit)
{
    const std::uint64_t start = m_bytes.position();
    std::size_t size = 0;
    const auto past = [&](std::size_t aheadUsed) {
        return measure ? size > limit : m_bytes.position() + aheadUsed - start > limit;
    };
    for (;;) {
        const std::string_view ahead = m_bytes.buffered();
        const auto* bytes = reinterpret_cast<const unsigned char*>(ahead.data());
        std::size_t at = 0;
        while (at < ahead.size()) {
            const auto tag = static_cast<ValueTag>(bytes[at]);
            std::size_t header = 0;
            std::size_t length = 0;
            if (tag == ValueTag::Text8) {
                if (ahead.size() - at < 2)
                    break;
                header = 2;
                length = bytes[at + 1];
            } else if (tag == ValueTag::Text32 || tag == ValueTag::Utf8) {
                if (ahead.size() - at < 5)
                    break;
                const std::uint32_t stored = std::uint32_t{bytes[at + 1]} | std::uint32_t{bytes[at + 2]} << 8 |
                                             std::uint32_t{bytes[at + 3]} << 16 | std::uint32_t{bytes[at + 4]} << 24;
                if (stored > static_cast<std::uint32_t>(std::numeric_limits<std::int32_t>::max()))
                    break; // negative
                header = 5;
                length = stored;
            } else {
                break;
            }
            if (length > ahead.size() - at - header)
                break;
            if (measure) {
                const std::size_t measured =
                    tag == ValueTag::Utf8 ? platform::lengthFromUtf8(ahead.substr(at + header, length)) : length;
                size += measured + extra;
            }
            at += header + length;
            if (past(at)) {
                m_bytes.consume(at);
                return false;
            }
        }
        m_bytes.consume(at);
        if (atListEnd())
            return true;
        size += skipText() + extra;
        if (past(0))
            return false;
    }
}

void StreamReader::readListBegin()
{
    if (nextTag() != ValueTag::ListBegin) {
        skipValue();
        failInvalidValue();
    }
    m_bytes.readByte();
}

void StreamReader::readListEnd()
{
    if (nextTag() != ValueTag::End) {
        skipValue();
        failInvalidValue();
    }
    m_bytes.readByte();
}

bool StreamReader::atListEnd() { return nextTag() == ValueTag::End; }

std::string StreamReader::readBlob()
{
    if (nextTag() != ValueTag::Blob) {
        skipValue();
        failInvalidValue();
    }
    m_bytes.readByte();
    return m_bytes.readBytes(m_bytes.readLongLength());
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
            if (m_bytes.peekByte() == 0) {
                m_bytes.readByte();
                open.pop_back();
                continue;
            }
            if (open.back() == Open::Collection) {
                // An item: an optional integer, then its property entries
                // between a list opening and an end.
                if (isIntegerTag(nextTag()))
                    m_bytes.skipFlatPayload(*tagInfo(m_bytes.readByte()));
                if (m_bytes.readTag() != ValueTag::ListBegin)
                    failInvalidValue();
                open.push_back(Open::Item);
                continue;
            }
            if (open.back() == Open::Item)
                m_bytes.readShortString();
        }
        const TagInfo* tag = tagInfo(m_bytes.readByte());
        // No other byte is a tag, so what follows cannot be found.
        if (!tag)
            failInvalidValue();
        if (tag->payload == Payload::Values)
            open.push_back(Open::List);
        else if (tag->payload == Payload::Items)
            open.push_back(Open::Collection);
        else
            m_bytes.skipFlatPayload(*tag);
    } while (!open.empty());
}

void StreamReader::failInvalidValue() { fail(messages::invalidPropertyValue.text()); }

void StreamReader::fail(std::string message) { throw ReadError(std::move(message)); }

// Payloads by tag.

std::optional<std::string> StreamReader::readIdentPayload(ValueTag tag)
{
    if (tag == ValueTag::Symbol)
        return m_bytes.readShortString();
    if (std::optional<std::string_view> bare = bareIdentifierOf(tag))
        return std::string(*bare);
    return std::nullopt;
}

std::string StreamReader::readTextPayload(ValueTag tag)
{
    std::string text;
    appendTextPayload(tag, text);
    return text;
}

// Single-byte texts go straight into `out`; UTF-8 goes to code-page bytes
// with no UTF-16 text in between, since a memo's lines may be a whole large
// document.
void StreamReader::appendTextPayload(ValueTag tag, std::string& out)
{
    switch (tag) {
    case ValueTag::Text8: m_bytes.appendBytes(out, m_bytes.readByte()); return;
    case ValueTag::Text32: m_bytes.appendBytes(out, m_bytes.readLongLength()); return;
    case ValueTag::Utf8: platform::appendFromUtf8(out, m_bytes.readBytes(m_bytes.readLongLength())); return;
    case ValueTag::Utf16: out += platform::fromUtf16(m_bytes.readUtf16(m_bytes.readLongLength())); return;
    default: failInvalidValue();
    }
}

std::int64_t StreamReader::readIntegerPayload(ValueTag tag)
{
    if (!isIntegerTag(tag))
        failInvalidValue();
    return m_bytes.readInteger(tag);
}

} // namespace velmora::stream
