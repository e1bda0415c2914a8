#pragma once

#include <string>
#include <string_view>

namespace velmora::platform {

// UTF-8 and UTF-16 transforms between the Unicode forms the program meets: Qt
// hands over UTF-16, the file system and the C library speak UTF-8.

// A lone surrogate has no UTF-8 form and becomes U+FFFD.
std::string utf8FromUtf16(std::u16string_view text);

// Each maximal ill-formed subsequence (a stray continuation byte, a truncated
// sequence, an overlong form, an encoded surrogate, a value above U+10FFFF)
// becomes one U+FFFD; decoding then goes on with the next byte.
std::u16string utf16FromUtf8(std::string_view utf8);

bool isValidUtf8(std::string_view bytes);

// Decodes the character at bytes[pos] and moves pos past it: an ill-formed
// sequence is one U+FFFD, as for utf16FromUtf8.
char32_t decodeUtf8(std::string_view bytes, std::size_t& pos);

} // namespace velmora::platform
