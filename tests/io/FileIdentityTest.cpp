#include "platform/io/FileIdentity.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

using velmora::platform::ContentDigest;

namespace {

std::uint64_t digestInPieces(std::string_view bytes, std::size_t piece)
{
    ContentDigest digest;
    for (std::size_t at = 0; at < bytes.size(); at += piece)
        digest.add(bytes.substr(at, piece));
    return digest.value();
}

} // namespace

// A load digests the bytes in the steps it reads, a save the whole text at
// once, the check before the next save in steps of its own: the value must
// not depend on the cutting, or a file left alone would seem changed.
TEST(ContentDigest, TheCuttingDoesNotMatterAndEveryByteDoes)
{
    std::string text;
    for (int i = 0; i < 200'003; ++i)
        text += static_cast<char>(i * 31 + i / 7);
    const std::uint64_t whole = digestInPieces(text, text.size());
    for (std::size_t piece : {1, 3, 7, 8, 9, 4096, 65'536 + 3}) {
        SCOPED_TRACE(piece);
        EXPECT_EQ(digestInPieces(text, piece), whole);
    }

    struct Change {
        const char* what;
        std::string text;
    };
    std::string oneByte = text;
    oneByte[123'457] ^= 0x20;
    std::string swapped = text;
    std::swap(swapped[10], swapped[11]);
    const Change changes[] = {
        {"one byte", oneByte},
        {"two bytes swapped", swapped},
        {"a zero byte more", text + std::string(1, '\0')},
        {"the last byte less", text.substr(0, text.size() - 1)},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.what);
        EXPECT_NE(digestInPieces(c.text, 4096), whole);
    }
    EXPECT_NE(digestInPieces(std::string(1, '\0'), 1), digestInPieces(std::string(2, '\0'), 1));
    EXPECT_NE(ContentDigest().value(), digestInPieces(std::string(1, '\0'), 1));
}
