#include "platform/model/ClassInfo.h"
#include "tests/stream/TestWindowStreams.h"
#include "tests/stream/fakes/FakeDialog.h"
#include "tests/stream/fakes/FakeMenu.h"
#include "tests/stream/fakes/FakeMenuItem.h"
#include "tests/stream/fakes/FakeWindow.h"
#include "tests/stream/fakes/SampleWindow.h"

#include <gtest/gtest.h>

namespace velmora::stream::test {
namespace {

using namespace platform;
using fakes::FakeWindow;

class RoundTrip : public ::testing::Test {
protected:
    void SetUp() override
    {
        FakeWindow::registerClasses();
        fakes::buildSampleWindow(original);
        bytes = writeTree(original);
        readTree(copy, bytes);
    }

    FakeWindow original;
    FakeWindow copy;
    std::string bytes;
};

// Reading a written tree and writing it again gives the same bytes: the
// reader takes back every entry the writer puts out, in the same places.
TEST_F(RoundTrip, WritingWhatWasReadGivesTheSameBytes)
{
    EXPECT_EQ(hex(writeTree(copy)), hex(bytes));
}

// The copy is a tree of its own: fields, parents, references and handler
// targets lead to the copy's components, never to the original's.
TEST_F(RoundTrip, TheCopyIsBoundToItsOwnComponents)
{
    ASSERT_NE(copy.Memo1, nullptr);
    ASSERT_NE(copy.MainMenu1, nullptr);
    ASSERT_NE(copy.Open1, nullptr);
    ASSERT_NE(copy.Dialog1, nullptr);
    EXPECT_EQ(copy.components().size(), original.components().size());
    EXPECT_EQ(copy.Memo1->owner(), &copy);
    EXPECT_EQ(copy.Memo1->parentControl(), &copy);
    EXPECT_EQ(copy.activeControl(), copy.Memo1);
    EXPECT_EQ(copy.menu(), copy.MainMenu1);
    EXPECT_EQ(copy.windowMenu(), copy.Open1);
    EXPECT_EQ(copy.onCreate.target, &copy);
    EXPECT_EQ(copy.Memo1->onDragDrop.target, &copy);
    EXPECT_EQ(copy.Open1->onClick.target, &copy);

    EXPECT_EQ(copy.Memo1->lines().strings(), original.Memo1->lines().strings());
    EXPECT_EQ(copy.Memo2->lines().strings(), std::vector<std::string>{""});
    EXPECT_EQ(copy.icon().data(), original.icon().data());
    EXPECT_EQ(copy.Memo1->font(), original.Memo1->font());
    EXPECT_EQ(copy.Dialog1->designInfo(), original.Dialog1->designInfo());
    EXPECT_EQ(copy.MainMenu1->items().size(), 4u);
    EXPECT_EQ(copy.MainMenu1->items()[0]->items().size(), 6u);
}

// Every byte value of the code page survives a text property and a list
// line, whichever tag the writer chose for it.
TEST(RoundTripText, EveryByteValueSurvives)
{
    std::string all;
    for (int b = 1; b < 256; ++b)
        all += static_cast<char>(b);
    std::vector<std::string> lines;
    for (int b = 0; b < 256; ++b)
        lines.emplace_back(1, static_cast<char>(b));
    lines.push_back(all);
    // Longer than the writer encodes at once, at an odd place in each piece.
    std::string longLine = "x";
    for (int i = 0; i < 40; ++i)
        longLine += all;
    lines.push_back(longLine);

    FakeWindow window;
    window.setName("Form1");
    window.setCaption(all);
    window.lines().setStrings(lines);
    FakeWindow copy;
    readTree(copy, writeTree(window));
    EXPECT_EQ(copy.caption(), all);
    EXPECT_EQ(copy.lines().strings(), lines);

    for (int b = 1; b < 256; ++b) {
        window.setCaption(std::string(1, static_cast<char>(b)));
        readTree(copy, writeTree(window));
        EXPECT_EQ(copy.caption(), window.caption()) << b;
    }
}

} // namespace
} // namespace velmora::stream::test

namespace velmora::stream::test {
namespace {

// Menu entries nested far deeper than a call stack per level reaches, and
// as many side by side: read, then written back to the same bytes. A writer
// that recursed per level ended in a crash at every quit.
TEST(RoundTripShape, DeepAndWideMenusAreWrittenBack)
{
    FakeWindow::registerClasses();
    const std::size_t count = 200000;
    const std::string item = str("TFakeMenuItem") + str("") + entry("Caption", text8("e")) + end;
    std::string deep = str("TFakeMenu") + str("Menu") + end;
    std::string wide = deep;
    for (std::size_t i = 0; i < count; ++i) {
        deep += item;
        wide += item + end;
    }
    deep += std::string(count + 1, '\0');
    wide += end;
    for (const std::string& menu : {deep, wide}) {
        const std::string stream = signature + str("TFakeWindow") + str("Form1") + end + menu + end;
        FakeWindow window;
        readTree(window, stream);
        const std::string written = writeTree(window);
        FakeWindow copy;
        readTree(copy, written);
        EXPECT_EQ(copy.components().size(), count + 1);
        EXPECT_TRUE(writeTree(copy) == written);
    }
}

} // namespace
} // namespace velmora::stream::test
