#include "core/DraftFile.h"
#include "platform/io/FileIdentity.h"

#include <gtest/gtest.h>

#include <string>

using namespace velmora::core;

namespace {

std::string draftOf(const DraftNames& names, const std::string& text)
{
    const std::string head = draftHead(names, text.size());
    velmora::platform::ContentDigest checksum;
    checksum.add(head);
    checksum.add(text);
    return head + text + draftTail(checksum.value());
}

const DraftNames names{"C:\\Docs\\lettre\ncourte.txt", "/home/p/lettre\ncourte", "/home/p/lettre\ncourte.txt"};

// What a draft gives back is what was put in, byte for byte: zero bytes, a
// no-break space, line breaks in the names, and an empty text.
TEST(DraftFile, GivesBackItsNamesAndTextExactly)
{
    for (const std::string text : {std::string("a\0b\xA0" "c\r\n", 7), std::string(), std::string(100000, '\n')}) {
        const std::optional<Draft> draft = readDraft(draftOf(names, text));
        ASSERT_TRUE(draft);
        EXPECT_EQ(draft->names.nomFichier, names.nomFichier);
        EXPECT_EQ(draft->names.chosen, names.chosen);
        EXPECT_EQ(draft->names.file, names.file);
        EXPECT_EQ(draft->text, text);
    }
}

// A draft cut short anywhere, with a byte changed in its text or its names,
// or with bytes after its end is refused whole.
TEST(DraftFile, RefusesADamagedDraftWhole)
{
    const std::string good = draftOf(names, std::string("le texte\0 gard\xE9", 16));
    for (std::size_t cut = 0; cut < good.size(); ++cut)
        EXPECT_FALSE(readDraft(good.substr(0, cut))) << "cut at " << cut;
    for (std::size_t at = 0; at < good.size(); ++at) {
        std::string changed = good;
        changed[at] ^= 0x20;
        EXPECT_FALSE(readDraft(changed)) << "byte " << at << " changed";
    }
    EXPECT_FALSE(readDraft(good + "x"));
    EXPECT_FALSE(readDraft(std::string()));
}

} // namespace
