/*
 * Decodes a component stream in one forward pass into a flat list of entries. decodeStream runs a
 * Decoder, which checks the signature and reads the root record; record calls itself for child
 * records and value for each property, and value calls itself for list items. The reading helpers
 * share one position and throw when the data runs out, so a cut-off stream yields no partial list.
 */
#include "tests/preserve/StreamEntries.h"

#include "stream/WireFormat.h"
#include "platform/text/CodePage.h"

#include <cstdint>
#include <stdexcept>

namespace velmora::preserve::test {

using stream::ValueTag;

std::ostream& operator<<(std::ostream& out, const StreamEntry& entry)
{
    return out << entry.component << " | " << entry.property << " = " << entry.value;
}

namespace {

// Walks the stream byte by byte; only the forms this system writes are
// decoded, the rest is reported as damage.
class Decoder {
public:
    explicit Decoder(std::string_view bytes) : m_bytes(bytes) {}

    std::vector<StreamEntry> run()
    {
        if (take(4) != "TPF0")
            throw std::runtime_error("no TPF0 signature");
        record();
        return std::move(m_entries);
    }

private:
    // A record is its class name, its component name, properties up to a zero byte, then child
    // records up to a second zero byte. Zero can end both runs because as a length it would mean
    // an empty name.
    void record()
    {
        std::string className = str();
        std::string name = str();
        while (peek() != 0) {
            std::string property = str();
            m_entries.push_back({name, property, value()});
        }
        ++m_pos;
        while (peek() != 0)
            record();
        ++m_pos;
        // Pushed after the children, so a parent's end follows theirs and the flat list still
        // shows the nesting.
        m_entries.push_back({name, "", "end of " + className});
    }

    std::string value()
    {
        auto tag = static_cast<ValueTag>(byte());
        switch (tag) {
        // The cast restores the sign: the byte FF comes from little as 255 and becomes -1.
        case ValueTag::Int8: return integer(static_cast<std::int8_t>(little(1)));
        case ValueTag::Int16: return integer(static_cast<std::int16_t>(little(2)));
        case ValueTag::Int32: return integer(static_cast<std::int32_t>(little(4)));
        case ValueTag::Text8: return text(take(byte()));
        case ValueTag::Text32: return text(take(little(4)));
        case ValueTag::Utf8: return "text \"" + std::string(take(little(4))) + "\"";
        case ValueTag::Utf16: {
            std::size_t units = little(4);
            std::u16string utf16;
            for (std::size_t i = 0; i < units; ++i)
                utf16 += static_cast<char16_t>(little(2));
            return "text \"" + platform::toUtf8(platform::fromUtf16(utf16)) + "\"";
        }
        case ValueTag::Symbol: return "identifier " + str();
        case ValueTag::False: return "identifier False";
        case ValueTag::True: return "identifier True";
        case ValueTag::Nil: return "identifier nil";
        case ValueTag::End: return "identifier Null";
        case ValueTag::Set: {
            std::string out = "set [";
            // An empty string, which is a lone zero length byte, closes the set.
            for (std::string member = str(); !member.empty(); member = str())
                out += (out.back() == '[' ? "" : ", ") + member;
            return out + "]";
        }
        case ValueTag::ListBegin: {
            std::string out = "list (";
            while (peek() != 0)
                out += (out.back() == '(' ? "" : "; ") + value();
            ++m_pos;
            return out + ")";
        }
        case ValueTag::Blob: return "blob " + std::string(take(little(4)));
        // byte() has already stepped past the tag, hence the minus one.
        default: throw std::runtime_error("a tag this system never writes at " + std::to_string(m_pos - 1));
        }
    }

    static std::string integer(std::int64_t value) { return "integer " + std::to_string(value); }
    static std::string text(std::string_view singleByte) { return "text \"" + platform::toUtf8(singleByte) + "\""; }

    std::string str() { return std::string(take(byte())); }

    // Lowest byte first: 2C 01 gives 44 + (1 << 8) = 300. The result is unsigned, so callers cast
    // it where a sign matters.
    std::uint64_t little(int n)
    {
        std::uint64_t value = 0;
        for (int i = 0; i < n; ++i)
            value |= std::uint64_t{byte()} << (8 * i);
        return value;
    }

    std::uint8_t peek()
    {
        if (m_pos >= m_bytes.size())
            throw std::runtime_error("cut off at " + std::to_string(m_pos));
        return static_cast<std::uint8_t>(m_bytes[m_pos]);
    }

    std::uint8_t byte()
    {
        std::uint8_t b = peek();
        ++m_pos;
        return b;
    }

    std::string_view take(std::size_t n)
    {
        // m_pos never passes the size, so this subtraction cannot wrap, whatever length the stream
        // claims.
        if (n > m_bytes.size() - m_pos)
            throw std::runtime_error("cut off at " + std::to_string(m_pos));
        std::string_view part = m_bytes.substr(m_pos, n);
        m_pos += n;
        return part;
    }

    // Only a view: the caller's bytes must outlive the decoder, while the entries hold their own
    // copies.
    std::string_view m_bytes;
    std::size_t m_pos = 0;
    std::vector<StreamEntry> m_entries;
};

} // namespace

std::vector<StreamEntry> decodeStream(std::string_view bytes) { return Decoder(bytes).run(); }

} // namespace velmora::preserve::test
