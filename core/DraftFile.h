#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace velmora::core {

// A draft file: the unsaved text of a document, with what names it, kept so
// that an end the program could not ask about loses nothing. It reads:
//
//   Velmora draft 1 LF
//   LENGTH LF NOMFICHIER LF    (the single-byte name, as the save prompt names it)
//   LENGTH LF CHOSEN LF        (the native name as chosen in a dialog)
//   LENGTH LF FILE LF          (the native path Save writes to)
//   LENGTH LF TEXT LF          (the memo's text, byte for byte)
//   CHECKSUM LF                (16 hexadecimal digits: the content digest
//                              of all before it)
//
// The text's checksum comes last, so that a draft is written in one pass over
// the text as it goes to the disk; a draft that is cut short or changed is
// refused whole, never taken in part.
struct DraftNames {
    std::string nomFichier;
    std::string chosen;
    std::string file;
};

// Everything before the text, for a text of `textLength` bytes.
std::string draftHead(const DraftNames& names, std::uint64_t textLength);
// Everything after the text; `checksum` is the platform::ContentDigest of
// the head and the text.
std::string draftTail(std::uint64_t checksum);

struct Draft {
    DraftNames names;
    std::string text;
};
// The draft in `bytes`, which it takes over; nothing when they are not a
// whole, unchanged draft.
std::optional<Draft> readDraft(std::string bytes);

} // namespace velmora::core
