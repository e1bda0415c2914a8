#include "stream/StreamDump.h"

#include "platform/model/ValueTag.h"
#include "platform/text/CodePage.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace velmora::stream {

using platform::ValueTag;

namespace {

// Beyond this depth of nested records or lists the account stops: no stream
// of this program nests more than a few levels, and the dump walks by
// recursion.
constexpr int MaxDepth = 200;

struct TagName {
    ValueTag tag;
    const char* name;
};

constexpr TagName tagNames[]{
    {ValueTag::End, "End"},           {ValueTag::ListBegin, "ListBegin"}, {ValueTag::Int8, "Int8"},
    {ValueTag::Int16, "Int16"},       {ValueTag::Int32, "Int32"},         {ValueTag::Float80, "Float80"},
    {ValueTag::Text8, "Text8"},       {ValueTag::Symbol, "Symbol"},       {ValueTag::False, "False"},
    {ValueTag::True, "True"},         {ValueTag::Blob, "Blob"},           {ValueTag::Set, "Set"},
    {ValueTag::Text32, "Text32"},     {ValueTag::Nil, "Nil"},             {ValueTag::Collection, "Collection"},
    {ValueTag::Float32, "Float32"},   {ValueTag::Currency, "Currency"},   {ValueTag::DateTime, "DateTime"},
    {ValueTag::Utf16, "Utf16"},       {ValueTag::Int64, "Int64"},         {ValueTag::Utf8, "Utf8"},
};

const char* tagName(std::uint8_t tag)
{
    for (const TagName& t : tagNames) {
        if (static_cast<std::uint8_t>(t.tag) == tag)
            return t.name;
    }
    return nullptr;
}

std::string hex(std::uint64_t value, int digits)
{
    char text[24];
    std::snprintf(text, sizeof text, "%0*llX", digits, static_cast<unsigned long long>(value));
    return text;
}

// UTF-8 text between quotes, with control characters, quotes and
// backslashes escaped so that every byte shows.
std::string quoted(std::string_view utf8)
{
    std::string out = "\"";
    for (char c : utf8) {
        auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F)
            out += "\\x" + hex(byte, 2);
        else if (c == '"' || c == '\\')
            out += std::string("\\") + c;
        else
            out += c;
    }
    return out + "\"";
}

std::string hexBytes(std::string_view bytes, std::size_t limit)
{
    std::string out;
    for (std::size_t i = 0; i < bytes.size() && i < limit; ++i)
        out += (i ? " " : "") + hex(static_cast<unsigned char>(bytes[i]), 2);
    if (bytes.size() > limit)
        out += " ...";
    return out;
}

std::string number(double value)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.17g", value);
    return text;
}

} // namespace

StreamDump::StreamDump(std::string_view bytes) : m_bytes(bytes)
{
    try {
        if (bytes.substr(0, 4) != "TPF0")
            damaged("not a component stream (no TPF0 signature)");
        line(0, 0, "signature TPF0");
        m_pos = 4;
        record(0);
        std::size_t rest = m_bytes.size() - m_pos;
        line(m_pos, 0, "end of stream" + (rest ? ", " + std::to_string(rest) + " bytes follow" : std::string()));
        m_complete = true;
    } catch (const Damage& damage) {
        line(damage.offset, 0, "damaged: " + damage.reason);
    }
}

void StreamDump::record(int depth)
{
    if (depth > MaxDepth)
        damaged("records nested too deep");
    std::size_t start = m_pos;
    std::string head = "record";
    if (peek() >= 0xF0) {
        std::uint8_t flags = next() & 0x0F;
        head += " [prefix " + hex(0xF0 | flags, 2);
        if (flags & 0x01)
            head += ", existing";
        if (flags & 0x04)
            head += ", nested root";
        if (flags & 0x02) {
            std::uint8_t tag = next();
            std::int64_t position = 0;
            if (tag == 0x02)
                position = static_cast<std::int8_t>(littleEndian(1));
            else if (tag == 0x03)
                position = static_cast<std::int16_t>(littleEndian(2));
            else if (tag == 0x04)
                position = static_cast<std::int32_t>(littleEndian(4));
            else
                damaged("child position is no integer");
            head += ", child position " + std::to_string(position);
        }
        head += "]";
    }
    std::string className = shortString();
    std::string name = shortString();
    line(start, depth, head + " " + platform::toUtf8(className) + " " + quoted(platform::toUtf8(name)));
    while (peek() != 0) {
        std::size_t at = m_pos;
        std::string property = platform::toUtf8(shortString());
        value(depth + 1, property + " =", at);
    }
    line(m_pos, depth + 1, "end of properties");
    next();
    while (peek() != 0)
        record(depth + 1);
    line(m_pos, depth + 1, "end of children");
    next();
}

void StreamDump::value(int depth, const std::string& label, std::size_t start)
{
    if (depth > MaxDepth)
        damaged("values nested too deep");
    std::size_t tagAt = m_pos;
    std::uint8_t tag = next();
    const char* name = tagName(tag);
    if (!name)
        throw Damage{tagAt, "byte " + hex(tag, 2) + " is no value tag"};
    std::string text = label.empty() ? std::string(name) : label + " " + name;
    auto show = [&](const std::string& rest) { line(start, depth, text + (rest.empty() ? "" : " " + rest)); };
    switch (static_cast<ValueTag>(tag)) {
    case ValueTag::End:
    case ValueTag::False:
    case ValueTag::True:
    case ValueTag::Nil:
        show({});
        return;
    case ValueTag::Int8: show(std::to_string(static_cast<std::int8_t>(littleEndian(1)))); return;
    case ValueTag::Int16: show(std::to_string(static_cast<std::int16_t>(littleEndian(2)))); return;
    case ValueTag::Int32: show(std::to_string(static_cast<std::int32_t>(littleEndian(4)))); return;
    case ValueTag::Int64: show(std::to_string(static_cast<std::int64_t>(littleEndian(8)))); return;
    case ValueTag::Currency: {
        auto scaled = static_cast<std::int64_t>(littleEndian(8));
        std::uint64_t magnitude = scaled < 0 ? 0 - static_cast<std::uint64_t>(scaled) : static_cast<std::uint64_t>(scaled);
        std::string fraction = std::to_string(magnitude % 10000);
        show((scaled < 0 ? "-" : "") + std::to_string(magnitude / 10000) + "." +
             std::string(4 - fraction.size(), '0') + fraction);
        return;
    }
    case ValueTag::Float32: {
        auto raw = static_cast<std::uint32_t>(littleEndian(4));
        float f;
        std::memcpy(&f, &raw, sizeof f);
        show(number(f));
        return;
    }
    case ValueTag::DateTime: {
        std::uint64_t raw = littleEndian(8);
        double d;
        std::memcpy(&d, &raw, sizeof d);
        show(number(d));
        return;
    }
    case ValueTag::Float80: {
        std::uint64_t significand = littleEndian(8);
        auto signExponent = static_cast<std::uint16_t>(littleEndian(2));
        int exponent = signExponent & 0x7FFF;
        long double magnitude = exponent == 0x7FFF ? (significand << 1 ? NAN : INFINITY)
                                                   : std::ldexp(static_cast<long double>(significand),
                                                                (exponent ? exponent : 1) - 16383 - 63);
        show(number(static_cast<double>((signExponent & 0x8000) ? -magnitude : magnitude)));
        return;
    }
    case ValueTag::Text8: show(quoted(platform::toUtf8(bytes(next())))); return;
    case ValueTag::Text32: show(quoted(platform::toUtf8(bytes(longLength())))); return;
    case ValueTag::Utf8: {
        std::string utf8 = bytes(longLength());
        show(std::to_string(utf8.size()) + " bytes " + quoted(utf8));
        return;
    }
    case ValueTag::Utf16: {
        std::size_t units = longLength();
        std::string raw = bytes(2 * units);
        std::u16string wide(units, u'\0');
        for (std::size_t i = 0; i < units; ++i)
            wide[i] = static_cast<char16_t>(static_cast<unsigned char>(raw[2 * i]) |
                                            (static_cast<unsigned char>(raw[2 * i + 1]) << 8));
        show(std::to_string(units) + " units " + quoted(platform::utf8FromUtf16(wide)));
        return;
    }
    case ValueTag::Symbol: show(platform::toUtf8(shortString())); return;
    case ValueTag::Set: {
        std::string members;
        for (std::string member = shortString(); !member.empty(); member = shortString())
            members += (members.empty() ? "" : ", ") + platform::toUtf8(member);
        show("[" + members + "]");
        return;
    }
    case ValueTag::Blob: {
        std::string data = bytes(longLength());
        show(std::to_string(data.size()) + " bytes: " + hexBytes(data, 16));
        return;
    }
    case ValueTag::ListBegin:
        show({});
        while (peek() != 0)
            value(depth + 1, "-", m_pos);
        line(m_pos, depth, "End");
        next();
        return;
    case ValueTag::Collection:
        show({});
        collection(depth + 1);
        return;
    }
}

void StreamDump::collection(int depth)
{
    while (peek() != 0) {
        std::size_t start = m_pos;
        std::string head = "item";
        std::uint8_t tag = peek();
        if (tag == 0x02 || tag == 0x03 || tag == 0x04) {
            next();
            int width = tag == 0x02 ? 1 : tag == 0x03 ? 2 : 4;
            std::uint64_t raw = littleEndian(width);
            std::int64_t index = width == 1 ? static_cast<std::int8_t>(raw)
                                 : width == 2 ? static_cast<std::int16_t>(raw)
                                              : static_cast<std::int32_t>(raw);
            head += " " + std::to_string(index);
        }
        if (next() != 0x01)
            damaged("collection item does not open with ListBegin");
        line(start, depth, head);
        while (peek() != 0) {
            std::size_t at = m_pos;
            std::string property = platform::toUtf8(shortString());
            value(depth + 1, property + " =", at);
        }
        line(m_pos, depth, "End");
        next();
    }
    line(m_pos, depth - 1, "End");
    next();
}

void StreamDump::line(std::size_t offset, int depth, const std::string& text)
{
    m_text += hex(offset, 4) + "  " + std::string(2 * static_cast<std::size_t>(depth), ' ') + text + "\n";
}

std::string StreamDump::shortString() { return bytes(next()); }

std::string StreamDump::bytes(std::size_t n)
{
    need(n);
    std::string out(m_bytes.substr(m_pos, n));
    m_pos += n;
    return out;
}

std::size_t StreamDump::longLength()
{
    auto length = static_cast<std::int32_t>(littleEndian(4));
    if (length < 0)
        damaged("negative length " + std::to_string(length));
    return static_cast<std::size_t>(length);
}

std::uint64_t StreamDump::littleEndian(int n)
{
    std::uint64_t value = 0;
    for (int i = 0; i < n; ++i)
        value |= std::uint64_t{next()} << (8 * i);
    return value;
}

std::uint8_t StreamDump::peek()
{
    need(1);
    return static_cast<std::uint8_t>(m_bytes[m_pos]);
}

std::uint8_t StreamDump::next()
{
    std::uint8_t byte = peek();
    ++m_pos;
    return byte;
}

void StreamDump::need(std::size_t n)
{
    if (n > m_bytes.size() - m_pos)
        damaged("cut off: " + std::to_string(n) + " bytes needed, " + std::to_string(m_bytes.size() - m_pos) +
                " left");
}

void StreamDump::damaged(std::string reason) { throw Damage{m_pos, std::move(reason)}; }

} // namespace velmora::stream
