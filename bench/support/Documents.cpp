/*
 * Builds the whole document in memory from a short word list and a fixed-seed generator, then
 * writes it in binary mode so that the line breaks reach the file unaltered.
 */
#include "bench/support/Documents.h"

#include <fstream>
#include <iterator>

namespace velmora::bench {

void makeProse(const std::string& path, std::size_t bytes, LineBreaks breaks)
{
    static const char* const words[] = {"le",     "texte",  "\xE9t\xE9", "fen\xEAtre", "na\xEFve",
                                        "co\xFBt", "gar\xE7on", "d\xE9j\xE0", "ligne", "document",
                                        "un",     "\x9C" "uvre", "caf\xE9", "\xE0",   "programme"};
    static const char* const mixed[] = {"\n", "\r\n", "\r"};
    std::string text;
    // The last sentence starts below `bytes` and adds at most 130 characters, so the spare 256
    // avoid a reallocation.
    text.reserve(bytes + 256);
    unsigned seed = 12345;
    const auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) & 0x7FFF;
    };
    int line = 0;
    while (text.size() < bytes) {
        const unsigned length = 20 + next() % 100;
        const std::size_t start = text.size();
        while (text.size() - start < length) {
            text += words[next() % std::size(words)];
            text += ' ';
        }
        // Replaces the blank after the last word, so the full stop adds no length.
        text.back() = '.';
        switch (breaks) {
        case LineBreaks::None: text += ' '; break;
        case LineBreaks::Lf: text += '\n'; break;
        case LineBreaks::CrLf: text += "\r\n"; break;
        // Line numbers 0, 1, 2, 3 get LF, CRLF, CR and LF again.
        case LineBreaks::Mixed: text += mixed[line % 3]; break;
        }
        ++line;
    }
    std::ofstream(path, std::ios::binary) << text;
}

} // namespace velmora::bench
