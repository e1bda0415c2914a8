#pragma once

#include <QString>

#include <string>
#include <string_view>

namespace velmora::platform {

// The conversions between a memo's single-byte text (system code page,
// CR LF line ends) and what its Qt document holds ('\n' or U+2029 between
// lines, U+2400 for a zero byte).
namespace memotext {

// U+2400, the symbol for NUL: how a zero byte shows.
inline constexpr char16_t zeroMark = u'\u2400';
// What the document holds between two lines in its raw text.
inline constexpr char16_t blockSeparator = u'\u2029';

// Single-byte text in the document's form: every CR LF, lone CR and lone LF
// becomes one '\n'.
QString toDocument(std::string_view bytes);
// Appends document text as single-byte text, line breaks as CR LF. A
// character the page lacks becomes '?' (a surrogate pair one '?').
void appendBytes(QStringView text, std::string& out);
// The byte the document's code unit stands for, or -1 when the code page
// has none (a line break is none either).
int byteOf(char16_t unit);
// True when the document can hold the code unit as a single byte.
bool holds(char16_t unit);
// Text about to enter the document, each character the page lacks made '?';
// line breaks of every kind are kept for the document to split on. The zero
// mark stays: this is the rule for text the document already held (an undo
// brings it back).
QString reduced(const QString& text);
// Text coming in from outside (keys, input methods, the clipboard, a drop):
// reduced as above, except that the zero mark is a character like any other
// the page lacks and becomes '?', while a real zero character becomes a zero
// byte. The mark is thus one-way: only zero bytes show as it.
QString entering(const QString& text);
// Document text as the clipboard carries it: exactly its characters, line
// breaks as '\n', a zero byte as the zero character.
QString forClipboard(const QString& text);

} // namespace memotext

} // namespace velmora::platform
