#include "stream/StreamWriter.h"

#include "platform/io/ByteSink.h"
#include "platform/io/FileErrors.h"
#include "platform/model/ClassInfo.h"
#include "platform/model/Component.h"
#include "platform/model/PropertyInfo.h"
#include "platform/text/CodePage.h"

#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <exception>
#include <limits>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace velmora::stream {

using platform::Component;
using platform::Persistent;
using platform::PropertyInfo;
using platform::PropertyKind;

// The thread that hands full buffers to the sink, one at a time, while the
// writer fills the other; it waits for a buffer, writes it, and reports
// whether the sink took it whole.
class StreamWriter::Handoff {
public:
    explicit Handoff(platform::ByteSink& sink)
        : spare(std::make_unique_for_overwrite<char[]>(BufferSize)), m_sink(sink), m_thread([this] { run(); })
    {
    }
    ~Handoff()
    {
        {
            const std::lock_guard lock(m_mutex);
            m_stop = true;
        }
        m_changed.notify_all();
        m_thread.join();
    }

    // Starts handing on `data`, which stays untouched until wait() returns.
    void give(std::unique_ptr<char[]> data, std::size_t n)
    {
        {
            const std::lock_guard lock(m_mutex);
            m_data = std::move(data);
            m_size = n;
        }
        m_changed.notify_all();
    }
    // Waits for the buffer given last, returns it to be filled again, and
    // throws when the sink did not take it whole, or what the sink threw.
    std::unique_ptr<char[]> wait()
    {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [this] { return m_size == 0; });
        if (m_error)
            std::rethrow_exception(std::exchange(m_error, nullptr));
        if (m_short) {
            m_short = false;
            throw platform::StreamWriteError();
        }
        return std::move(m_data);
    }

    // The buffer the writer fills while the other is handed on.
    std::unique_ptr<char[]> spare;

private:
    void run()
    {
        std::unique_lock lock(m_mutex);
        for (;;) {
            m_changed.wait(lock, [this] { return m_stop || m_size != 0; });
            if (m_size == 0)
                return;
            const char* data = m_data.get();
            const std::size_t n = m_size;
            lock.unlock();
            bool taken = false;
            std::exception_ptr error;
            try {
                taken = m_sink.write(data, n) == n;
            } catch (...) {
                error = std::current_exception();
            }
            lock.lock();
            m_short = !taken && !error;
            m_error = error;
            m_size = 0;
            m_changed.notify_all();
        }
    }

    platform::ByteSink& m_sink;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::unique_ptr<char[]> m_data;
    std::size_t m_size = 0;
    bool m_short = false;
    std::exception_ptr m_error;
    bool m_stop = false;
    std::thread m_thread;
};

StreamWriter::StreamWriter(platform::ByteSink& sink)
    : m_sink(sink), m_buffer(std::make_unique_for_overwrite<char[]>(BufferSize))
{
}

StreamWriter::~StreamWriter()
{
    try {
        finish();
    } catch (...) {
        // The write that failed first is the one being reported; a sink's
        // failure on the writer's thread may be of any kind.
    }
}

void StreamWriter::writeRoot(Component& root)
{
    m_root = &root;
    writeBytes(Signature);
    writeRecord(root);
    finish();
}

void StreamWriter::finish()
{
    awaitHandoff();
    flush();
}

void StreamWriter::awaitHandoff()
{
    if (!m_handoff || m_handoff->spare)
        return;
    try {
        m_handoff->spare = m_handoff->wait();
    } catch (...) {
        m_failed = true;
        m_handoff->spare = std::make_unique_for_overwrite<char[]>(BufferSize);
        throw;
    }
}

// Records nest as deep as the tree does; the records still open are kept on
// an explicit stack, so that a menu nested hundreds of thousands of entries
// deep is written like any other instead of exhausting the call stack.
void StreamWriter::writeRecord(Component& component)
{
    struct OpenRecord {
        std::vector<Component*> children;
        std::size_t next = 0;
    };
    std::vector<OpenRecord> open;
    auto begin = [&](Component& c) {
        writeShortString(c.classInfo().name);
        writeShortString(c.name());
        writeProperties(c, {});
        writeTag(ValueTag::End);
        open.push_back({c.streamChildren(*m_root)});
    };
    begin(component);
    while (!open.empty()) {
        OpenRecord& record = open.back();
        if (record.next < record.children.size()) {
            begin(*record.children[record.next++]); // `record` is stale from here on.
        } else {
            writeTag(ValueTag::End);
            open.pop_back();
        }
    }
}

void StreamWriter::writeProperties(const Persistent& object, const std::string& prefix)
{
    const platform::ClassInfo& info = object.classInfo();
    for (const PropertyInfo& property : info.properties) {
        if (property.stored(object) && property.readable() && property.writable() && !isDefault(object, property))
            writeProperty(object, property, prefix);
    }
    for (const platform::CustomProperty& custom : info.customs) {
        if (custom.hasData && custom.write && custom.hasData(object)) {
            writeShortString(prefix + custom.name);
            custom.write(object, *this);
        }
    }
}

bool StreamWriter::isDefault(const Persistent& object, const PropertyInfo& property) const
{
    switch (property.kind) {
    case PropertyKind::Integer:
    case PropertyKind::Char:
    case PropertyKind::Enumeration:
    case PropertyKind::Set:
        return property.defaultValue && property.getOrdinal(object) == *property.defaultValue;
    case PropertyKind::Text:
        return property.getText(object).empty();
    case PropertyKind::Event: {
        platform::EventBinding binding = property.getEvent(object);
        return !binding || !m_root->classInfo().ownsHandler(binding.handler);
    }
    case PropertyKind::Object: {
        const Persistent* value = property.getObject(object);
        if (!value)
            return true;
        if (!property.setReference)
            return false;
        const auto* component = dynamic_cast<const Component*>(value);
        return !component || component->name().empty();
    }
    }
    return true;
}

void StreamWriter::writeProperty(const Persistent& object, const PropertyInfo& property, const std::string& prefix)
{
    if (property.kind == PropertyKind::Object && !property.setReference) {
        writeProperties(*property.getObject(object), prefix + property.name + ".");
        return;
    }
    writeShortString(prefix + property.name);
    switch (property.kind) {
    case PropertyKind::Integer: {
        std::int64_t value = property.getOrdinal(object);
        std::optional<std::string_view> ident;
        if (property.idents && value >= std::numeric_limits<std::int32_t>::min() &&
            value <= std::numeric_limits<std::int32_t>::max())
            ident = property.idents->nameOf(static_cast<std::int32_t>(value));
        if (ident)
            writeIdent(*ident);
        else
            writeInteger(value);
        break;
    }
    case PropertyKind::Char:
        writeStringLine(std::string(1, static_cast<char>(property.getOrdinal(object))));
        break;
    case PropertyKind::Enumeration:
        writeIdent(property.enumType->nameOf(static_cast<int>(property.getOrdinal(object))));
        break;
    case PropertyKind::Set:
        writeSet(property, property.getOrdinal(object));
        break;
    case PropertyKind::Text:
        writeText(property.getText(object));
        break;
    case PropertyKind::Event:
        writeIdent(property.getEvent(object).handler->name);
        break;
    case PropertyKind::Object:
        writeIdent(referenceText(*dynamic_cast<const Component*>(property.getObject(object))));
        break;
    }
}

std::string StreamWriter::referenceText(const Component& component) const
{
    // A component outside the root's ownership still travels by its bare
    // name; the windows of this program never reference one.
    if (&component == m_root)
        return "Owner";
    return component.name();
}

void StreamWriter::writeSet(const PropertyInfo& property, std::int64_t mask)
{
    writeTag(ValueTag::Set);
    for (int ordinal = 0; ordinal < 32; ++ordinal) {
        if ((static_cast<std::uint64_t>(mask) >> ordinal) & 1u) {
            std::string_view name = property.enumType->nameOf(ordinal);
            // A bit beyond the element type's names has no name to travel by.
            if (!name.empty())
                writeShortString(name);
        }
    }
    writeShortString({});
}

void StreamWriter::writeInteger(std::int64_t value)
{
    if (value >= -128 && value <= 127) {
        writeTag(ValueTag::Int8);
        writeLittleEndian(static_cast<std::uint64_t>(value), 1);
    } else if (value >= -32768 && value <= 32767) {
        writeTag(ValueTag::Int16);
        writeLittleEndian(static_cast<std::uint64_t>(value), 2);
    } else {
        // NOTE: no property of this system holds a value beyond 32 bits.
        writeTag(ValueTag::Int32);
        writeLittleEndian(static_cast<std::uint64_t>(value), 4);
    }
}

void StreamWriter::writeIdent(std::string_view name)
{
    if (std::optional<ValueTag> bare = bareTagOf(name)) {
        writeTag(*bare);
        return;
    }
    writeTag(ValueTag::Symbol);
    writeShortString(name);
}

namespace {

// Texts are converted a piece at a time, so that a long text (a caption of
// many megabytes, a memo's line) never stands in memory in a second form.
constexpr std::size_t pieceSize = 4096;

template <typename Take>
void forEachPiece(std::string_view text, Take&& take)
{
    for (std::size_t at = 0; at < text.size(); at += pieceSize)
        take(text.substr(at, pieceSize));
}

// The top bit of each of eight bytes in a word.
constexpr std::uint64_t topBits = 0x8080808080808080u;

// How many bytes a mask of top bits marks. A multiply adds the eight bits up
// in the top byte; the processors this is built for by default have no
// instruction to count bits, and a library call per word would cost more.
constexpr unsigned markedBytes(std::uint64_t mask)
{
    return static_cast<unsigned>(((mask >> 7) * 0x0101010101010101u) >> 56);
}

// The UTF-8 form of each single byte, so that a line of a large document is
// encoded by table lookups rather than through UTF-16 and back: the form's
// bytes as four bytes to store at once (the fourth is overwritten by what
// follows), and its length.
struct Utf8Forms {
    std::array<std::uint32_t, 256> bytes{};
    std::array<std::uint8_t, 256> length{};
};

const Utf8Forms& utf8Forms()
{
    static const Utf8Forms forms = [] {
        Utf8Forms f;
        for (int b = 0; b < 256; ++b) {
            // NOTE: every byte of the code page is one character of the basic
            // plane, so its UTF-8 form has at most three bytes.
            const std::string u = platform::toUtf8(std::string(1, static_cast<char>(b)));
            const std::size_t length = std::min<std::size_t>(u.size(), 3);
            char form[4] = {};
            std::copy_n(u.begin(), length, form);
            std::memcpy(&f.bytes[static_cast<std::size_t>(b)], form, 4);
            f.length[static_cast<std::size_t>(b)] = static_cast<std::uint8_t>(length);
        }
        return f;
    }();
    return forms;
}

// Encodes `n` single bytes at `next` and returns the end of their UTF-8
// forms: each form stored as four bytes at once and the end moved by its
// length, with no call per character; ASCII goes over eight bytes at a
// time. Up to three bytes past the end are written over.
char* encodeUtf8(const unsigned char* in, std::size_t n, char* next, const Utf8Forms& forms)
{
    const auto encode = [&](unsigned char b) {
        std::memcpy(next, &forms.bytes[b], 4);
        next += forms.length[b];
    };
    std::size_t at = 0;
    for (; at + 8 <= n; at += 8) {
        std::uint64_t word;
        std::memcpy(&word, in + at, 8);
        if ((word & topBits) == 0) {
            std::memcpy(next, &word, 8);
            next += 8;
        } else {
            for (std::size_t i = at; i < at + 8; ++i)
                encode(in[i]);
        }
    }
    for (; at < n; ++at)
        encode(in[at]);
    return next;
}

void storeLittleEndian32(char* at, std::size_t value)
{
    for (int i = 0; i < 4; ++i)
        at[i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

} // namespace

// Text properties: UTF-16 when that is no longer than UTF-8 (an empty text
// too), else single-byte text for plain ASCII, else UTF-8. So text the code
// page cannot show in another one still travels without loss.
void StreamWriter::writeText(std::string_view text)
{
    std::size_t units = 0;
    std::size_t utf8Bytes = 0;
    forEachPiece(text, [&](std::string_view piece) {
        std::u16string wide = platform::toUtf16(piece);
        units += wide.size();
        utf8Bytes += platform::utf8FromUtf16(wide).size();
    });
    if (utf8Bytes >= 2 * units) {
        writeTag(ValueTag::Utf16);
        writeLongLength(units);
        forEachPiece(text, [&](std::string_view piece) {
            for (char16_t unit : platform::toUtf16(piece))
                writeLittleEndian(unit, 2);
        });
        return;
    }
    writeSingleByteText(text);
}

// String-list lines and characters: never UTF-16, so an empty line is 06 00.
void StreamWriter::writeStringLine(std::string_view line) { writeSingleByteText(line); }

void StreamWriter::writeSingleByteText(std::string_view text)
{
    const Utf8Forms& forms = utf8Forms();
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t size = text.size();
    // A text whose longest form fits in what is left of the buffer (a
    // memo's line mostly does) goes in one pass: encoded where it is to lie,
    // after room for the longest head (a tag and four bytes of length),
    // which is filled in once the form's length is known. One whose form is
    // as long as the text is plain ASCII and takes the single-byte tags
    // instead, moved back over the room its shorter head leaves. Near the
    // buffer's end, the text goes the longer way below, which fills the
    // buffer to its last byte.
    constexpr std::size_t head = 5;
    if (3 * size + head + 1 <= BufferSize - m_used) {
        char* const at = m_buffer.get() + m_used;
        const std::size_t utf8Bytes = static_cast<std::size_t>(encodeUtf8(bytes, size, at + head, forms) - (at + head));
        if (utf8Bytes == size && size <= MaxShortString) {
            at[0] = static_cast<char>(ValueTag::Text8);
            at[1] = static_cast<char>(size);
            std::memmove(at + 2, at + head, size);
            m_used += 2 + size;
            return;
        }
        at[0] = static_cast<char>(utf8Bytes == size ? ValueTag::Text32 : ValueTag::Utf8);
        storeLittleEndian32(at + 1, utf8Bytes);
        m_used += head + utf8Bytes;
        return;
    }
    // Longer texts: one pass finds both whether the text is plain ASCII and
    // the length of its UTF-8 form, eight bytes at a time: a byte above 7F
    // has a form of two bytes, or of three for some of 80 to 9F, which the
    // table tells.
    std::size_t utf8Bytes = size;
    std::size_t at = 0;
    for (; at + 8 <= size; at += 8) {
        std::uint64_t word;
        std::memcpy(&word, bytes + at, 8);
        const std::uint64_t high = word & topBits;
        utf8Bytes += markedBytes(high);
        // 80 to 9F: the top bit set, the two below it clear.
        if ((high & ~(word << 1) & ~(word << 2)) != 0) {
            for (std::size_t i = at; i < at + 8; ++i) {
                if (bytes[i] >= 0x80 && bytes[i] < 0xA0)
                    utf8Bytes += forms.length[bytes[i]] - 2u;
            }
        }
    }
    for (; at < size; ++at)
        utf8Bytes += forms.length[bytes[at]] - 1u;
    if (utf8Bytes == size) {
        if (size <= MaxShortString) {
            writeTag(ValueTag::Text8);
            writeShortString(text);
        } else {
            writeTag(ValueTag::Text32);
            writeLongLength(size);
            writeBytes(text);
        }
        return;
    }
    writeTag(ValueTag::Utf8);
    writeLongLength(utf8Bytes);
    forEachPiece(text, [&](std::string_view piece) {
        // Encoded straight into the buffer.
        makeRoom(3 * pieceSize + 1); // the last form stored as four bytes
        char* const begin = m_buffer.get() + m_used;
        const char* const end =
            encodeUtf8(reinterpret_cast<const unsigned char*>(piece.data()), piece.size(), begin, forms);
        m_used += static_cast<std::size_t>(end - begin);
    });
}

void StreamWriter::writeListBegin() { writeTag(ValueTag::ListBegin); }

void StreamWriter::writeListEnd() { writeTag(ValueTag::End); }

void StreamWriter::writeBlob(std::string_view bytes)
{
    writeTag(ValueTag::Blob);
    writeLongLength(bytes.size());
    writeBytes(bytes);
}

void StreamWriter::writeShortString(std::string_view text)
{
    std::size_t n = std::min(text.size(), MaxShortString);
    writeLittleEndian(n, 1);
    writeBytes(text.data(), n);
}

void StreamWriter::writeLongLength(std::size_t length)
{
    // A length the format cannot hold would leave a stream that no reader
    // can follow; refusing it keeps the sink's bytes a readable prefix.
    if (length > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()))
        throw platform::StreamWriteError();
    writeLittleEndian(length, 4);
}

void StreamWriter::writeTag(ValueTag tag) { writeLittleEndian(static_cast<std::uint8_t>(tag), 1); }

void StreamWriter::writeLittleEndian(std::uint64_t value, int bytes)
{
    char data[8];
    for (int i = 0; i < bytes; ++i)
        data[i] = static_cast<char>((value >> (8 * i)) & 0xFF);
    writeBytes(data, static_cast<std::size_t>(bytes));
}

void StreamWriter::writeBytesInPieces(const char* data, std::size_t n)
{
    while (n > 0) {
        if (m_used == BufferSize)
            handOn();
        std::size_t room = std::min(n, BufferSize - m_used);
        std::memcpy(m_buffer.get() + m_used, data, room);
        m_used += room;
        data += room;
        n -= room;
    }
}

void StreamWriter::makeRoom(std::size_t n)
{
    if (BufferSize - m_used < n)
        handOn();
}

void StreamWriter::handOn()
{
    // The first full buffer goes on this thread: most streams fit in two.
    if (!m_handoff) {
        flush();
        m_handoff = std::make_unique<Handoff>(m_sink);
        return;
    }
    awaitHandoff();
    if (m_failed)
        m_used = 0;
    if (m_used == 0)
        return;
    const std::size_t n = m_used;
    m_used = 0;
    std::unique_ptr<char[]> full = std::exchange(m_buffer, std::move(m_handoff->spare));
    m_handoff->give(std::move(full), n);
}

void StreamWriter::flush()
{
    if (m_failed)
        m_used = 0; // nothing more reaches the sink after a refused write
    if (m_used == 0)
        return;
    std::size_t n = m_used;
    m_used = 0;
    if (m_sink.write(m_buffer.get(), n) != n) {
        m_failed = true;
        throw platform::StreamWriteError();
    }
}

} // namespace velmora::stream
