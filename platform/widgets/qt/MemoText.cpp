#include "platform/widgets/qt/MemoText.h"

#include "platform/text/CodePageTables.h"

#include <array>
#include <cstdint>
#include <memory>

namespace velmora::platform::memotext {

namespace {

// The byte of the system code page for every UTF-16 code unit, or -1 where
// the page has none. One load per character keeps a large document fast.
using ByteTable = std::array<std::int16_t, 0x10000>;

const ByteTable& byteTable()
{
    static const std::unique_ptr<ByteTable> table = [] {
        auto t = std::make_unique<ByteTable>();
        t->fill(-1);
        for (int c = 0; c < 0x80; ++c)
            (*t)[c] = static_cast<std::int16_t>(c);
        const UpperHalf& upper = upperHalf(CodePage::Windows1252);
        // Inverts the page's upper half: U+00E9 sits at index 0x69, so its entry becomes 0x80 +
        // 0x69 = 0xE9.
        for (std::size_t i = 0; i < upper.size(); ++i)
            (*t)[upper[i]] = static_cast<std::int16_t>(0x80 + i);
        (*t)[zeroMark] = 0;
        return t;
    }();
    return *table;
}

bool isHighSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool isLowSurrogate(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

} // namespace

QString toDocument(std::string_view bytes)
{
    // One pass into a string allocated once: a document may be a hundred
    // megabytes.
    const UpperHalf& upper = upperHalf(CodePage::Windows1252);
    // Each step reads at least one byte and writes exactly one unit, so the input's size is always
    // enough: the four bytes 'a', CR, LF, 0 give three units, and truncate drops the rest.
    QString out(static_cast<qsizetype>(bytes.size()), Qt::Uninitialized);
    auto* d = reinterpret_cast<char16_t*>(out.data());
    std::size_t n = 0;
    const std::size_t size = bytes.size();
    for (std::size_t i = 0; i < size; ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        if (b >= 0x80) {
            d[n++] = upper[b - 0x80];
        } else if (b == '\r') {
            d[n++] = u'\n';
            if (i + 1 < size && bytes[i + 1] == '\n')
                ++i;
        } else if (b == 0) {
            d[n++] = zeroMark;
        } else {
            d[n++] = b;
        }
    }
    out.truncate(static_cast<qsizetype>(n));
    return out;
}

void appendBytes(QStringView text, std::string& out)
{
    const ByteTable& table = byteTable();
    const auto* s = reinterpret_cast<const char16_t*>(text.data());
    const auto size = static_cast<std::size_t>(text.size());
    for (std::size_t i = 0; i < size; ++i) {
        const char16_t u = s[i];
        // Tested before the lookup, since the table has no byte for U+2029 and a line break would
        // come out as '?'.
        if (u == blockSeparator) {
            out += "\r\n";
            continue;
        }
        const std::int16_t byte = table[u];
        if (byte >= 0) {
            out += static_cast<char>(byte);
        } else {
            // Skips the low half so that a pair gives one '?'; an unpaired half gives one too.
            if (isHighSurrogate(u) && i + 1 < size && isLowSurrogate(s[i + 1]))
                ++i;
            out += '?';
        }
    }
}

int byteOf(char16_t unit) { return byteTable()[unit]; }

bool holds(char16_t unit) { return byteTable()[unit] >= 0; }

QString reduced(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t u = text.at(i).unicode();
        // U+2029 has no byte, so it must be let through by name or lines would be joined by '?'.
        if (holds(u) || u == u'\r' || u == u'\n' || u == blockSeparator) {
            out += QChar(u);
            continue;
        }
        if (isHighSurrogate(u) && i + 1 < text.size() && isLowSurrogate(text.at(i + 1).unicode()))
            ++i;
        out += QLatin1Char('?');
    }
    return out;
}

QString entering(const QString& text)
{
    QString in = text;
    for (QChar& c : in) {
        // The else keeps a zero just turned into the mark from becoming '?'. This has to precede
        // reduced, which accepts the mark as byte 0.
        if (c.unicode() == zeroMark)
            c = QLatin1Char('?');
        else if (c.unicode() == 0)
            c = QChar(zeroMark);
    }
    return reduced(in);
}

QString forClipboard(const QString& text)
{
    QString out = text;
    for (QChar& c : out) {
        if (c.unicode() == blockSeparator)
            c = QLatin1Char('\n');
        else if (c.unicode() == zeroMark)
            c = QChar(0);
    }
    return out;
}

} // namespace velmora::platform::memotext
