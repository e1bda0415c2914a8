#pragma once

// The UTF-8 and UTF-16 transforms come along: callers converting text for
// display usually need both.
#include "platform/text/Utf8.h"

#include <string>
#include <string_view>

namespace velmora::platform {

// The single-byte code pages the program knows. Windows1252 is the system code
// page: the document, captions and every text property are held in it. The
// others are used only to draw a label whose font names another character set.
enum class CodePage {
    Windows1252,
    Windows1250,
    Windows1251,
    Windows1253,
    Windows1254,
    Windows1255,
    Windows1256,
    Windows1257,
    Windows874,
};

// Every byte converts to exactly one UTF-16 code unit. Bytes a page leaves
// unassigned become the code point of the same value, so for every page
// fromUtf16(toUtf16(bytes, cp), cp) gives the bytes back unchanged.
std::u16string toUtf16(std::string_view bytes, CodePage page = CodePage::Windows1252);

// Each character the page cannot represent becomes one '?'; a surrogate pair
// is one character, and so is a lone surrogate.
std::string fromUtf16(std::u16string_view text, CodePage page = CodePage::Windows1252);

// True when fromUtf16 would keep every character, that is, put no '?' in
// place of one.
bool fitsCodePage(std::u16string_view text, CodePage page);

// The same conversions with UTF-8 on the Unicode side. Invalid UTF-8 decodes
// to U+FFFD first, which no page represents, so it becomes '?'.
std::string toUtf8(std::string_view bytes, CodePage page = CodePage::Windows1252);
std::string fromUtf8(std::string_view utf8, CodePage page = CodePage::Windows1252);
// fromUtf8, appended to `out` with no UTF-16 text in between.
void appendFromUtf8(std::string& out, std::string_view utf8, CodePage page = CodePage::Windows1252);
// How many bytes fromUtf8 gives for `utf8` (one per character, whatever the
// page), found without making them.
std::size_t lengthFromUtf8(std::string_view utf8);

// The code page a font character set draws through. The values are those a
// font's Charset property holds; ANSI_CHARSET, DEFAULT_CHARSET and every set
// without a page of its own use the system code page.
CodePage codePageForCharset(int charset);

} // namespace velmora::platform
