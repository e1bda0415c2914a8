#include "platform/edit/EditModel.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <thread>

using namespace velmora::platform::edit;

namespace {

std::string readAll(FrozenText& frozen)
{
    std::string out;
    EXPECT_TRUE(frozen.read([&](std::string_view piece) {
        out.append(piece);
        return true;
    }));
    return out;
}

// One random edit of the kinds that change the buffer's array: typing at a
// far place (the gap moves over frozen bytes), deleting, growing past the
// gap (a new array), and replacing the whole text.
void randomEdit(EditModel& model, std::mt19937& random)
{
    const std::size_t size = model.size();
    const std::size_t a = random() % (size + 1);
    const std::size_t b = std::min(size, a + random() % 300);
    model.select(a, b);
    switch (random() % 20) {
    case 0: model.type(std::string(300000, 'g')); break;
    case 1: model.setText("all new " + std::to_string(random())); break;
    case 2: model.deleteBackward(); break;
    case 3: model.undo(); break;
    default: model.type(std::string(1 + random() % 40, static_cast<char>('a' + random() % 26))); break;
    }
}

// A document frozen in several states and edited at random while another
// thread reads it: every read gives the text exactly as it stood when it was
// frozen. Catches bytes read after an edit changed them in place (the gap
// moving over them, typing into where they stood), an array freed under the
// reader when it grows or the whole text is replaced, and pieces stitched in
// the wrong order around the gap.
TEST(FrozenText, ReadsTheTextAsFrozenWhileTheDocumentIsEdited)
{
    std::mt19937 random(7);
    EditModel model;
    std::string start;
    for (int i = 0; i < 40000; ++i)
        start += "ligne " + std::to_string(i) + (i % 3 ? " " : "\r\n");
    model.setText(start);
    for (int round = 0; round < 40; ++round) {
        // The gap somewhere in the middle, at the start or at the end.
        model.select(round % 3 == 0 ? 0 : round % 3 == 1 ? model.size() : model.size() / 3, model.size() / 3);
        model.type("x");
        const std::string expected = model.text();
        std::shared_ptr<FrozenText> frozen = model.freeze();
        std::string read;
        // Every other round the edits all come before the reader starts,
        // so that it reads nothing but what was copied aside or kept.
        if (round % 2)
            for (int edit = 0; edit < 60; ++edit)
                randomEdit(model, random);
        std::thread reader([&] { read = readAll(*frozen); });
        for (int edit = 0; edit < 60; ++edit)
            randomEdit(model, random);
        reader.join();
        frozen->detach();
        ASSERT_EQ(read.size(), expected.size()) << "round " << round;
        ASSERT_TRUE(read == expected) << "round " << round;
    }
}

// Reading after the edits (no race at all), the document gone before the
// reader starts, and a cancelled reader that stops at once.
TEST(FrozenText, OutlivesItsDocumentAndStopsWhenCancelled)
{
    std::shared_ptr<FrozenText> frozen;
    const std::string text(3 << 20, 'q');
    {
        EditModel model;
        model.setText(text);
        frozen = model.freeze();
        model.select(10, 10);
        model.type("changed");
    }
    EXPECT_TRUE(readAll(*frozen) == text);

    frozen->cancel();
    int pieces = 0;
    EXPECT_FALSE(frozen->read([&](std::string_view) { return ++pieces, true; }));
    EXPECT_EQ(pieces, 0);
}

} // namespace
