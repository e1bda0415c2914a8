#include "platform/io/FileErrors.h"
#include "platform/io/MemorySink.h"
#include "platform/model/ClassInfo.h"
#include "platform/model/Enumerations.h"
#include "platform/model/IdentTables.h"
#include "tests/stream/TestWindowStreams.h"
#include "tests/stream/fakes/FakeDialog.h"
#include "tests/stream/fakes/FakeMenu.h"
#include "tests/stream/fakes/FakeMenuItem.h"
#include "tests/stream/fakes/FakeWindow.h"

#include <gtest/gtest.h>

#include <functional>

namespace velmora::stream::test {
namespace {

using namespace platform;
using fakes::FakeControl;
using fakes::FakeDialog;
using fakes::FakeMenu;
using fakes::FakeMenuItem;
using fakes::FakeWindow;

struct WriterCase {
    const char* what;
    std::function<void(FakeWindow&)> setup;
    std::string entries;  // the root's table and custom entries before the window's tail
    std::string children = {}; // the root's child records
};

void PrintTo(const WriterCase& c, std::ostream* os) { *os << c.what; }

std::string dialogRecord(std::string_view name, const std::string& entries)
{
    return str("TFakeDialog") + str(name) + entry("Color", symbol("clBlack")) + entries + end + end;
}

// Each case sets one thing on an otherwise default window and names the
// exact bytes it must produce; a wrong integer width, text tag, default test
// or entry order changes the bytes.
const WriterCase writerCases[] = {
    // Integer widths.
    {"127 is Int8", [](FakeWindow& w) { w.setTag(127); }, entry("Tag", bytes({0x02, 0x7F}))},
    {"128 is Int16", [](FakeWindow& w) { w.setTag(128); }, entry("Tag", bytes({0x03, 0x80, 0x00}))},
    {"-128 is Int8", [](FakeWindow& w) { w.setTag(-128); }, entry("Tag", bytes({0x02, 0x80}))},
    {"-129 is Int16", [](FakeWindow& w) { w.setTag(-129); }, entry("Tag", bytes({0x03, 0x7F, 0xFF}))},
    {"32767 is Int16", [](FakeWindow& w) { w.setTag(32767); }, entry("Tag", bytes({0x03, 0xFF, 0x7F}))},
    {"32768 is Int32", [](FakeWindow& w) { w.setTag(32768); }, entry("Tag", bytes({0x04, 0x00, 0x80, 0x00, 0x00}))},
    {"-32769 is Int32", [](FakeWindow& w) { w.setTag(-32769); }, entry("Tag", bytes({0x04, 0xFF, 0x7F, 0xFF, 0xFF}))},
    {"an integer at its default is left out", [](FakeWindow& w) { w.setTag(0); }, ""},
    {"table properties in table order", [](FakeWindow& w) { w.setTag(1); w.setLeft(5); w.setHeight(300); },
     entry("Tag", int8(1)) + entry("Left", int8(5)) + entry("Height", bytes({0x03, 0x2C, 0x01}))},

    // Colours and other integers with identifiers.
    {"colour -1 is in no table", [](FakeWindow& w) { w.setColor(-1); }, entry("Color", bytes({0x02, 0xFF}))},
    {"colour 12345 is an integer", [](FakeWindow& w) { w.setColor(12345); }, entry("Color", bytes({0x03, 0x39, 0x30}))},
    {"clBtnFace by name", [](FakeWindow& w) { w.setColor(colors::clBtnFace); }, entry("Color", symbol("clBtnFace"))},
    {"the default colour is left out", [](FakeWindow& w) { w.setColor(colors::clWindow); }, ""},
    {"a value with two cursor names takes the first", [](FakeWindow& w) { w.setCursor(-22); },
     entry("Cursor", symbol("crSizeAll"))},

    // Text properties.
    {"ASCII text is Text8", [](FakeWindow& w) { w.setCaption("abc"); }, entry("Caption", text8("abc"))},
    {"an empty text is left out", [](FakeWindow& w) { w.setCaption(""); }, ""},
    {"256 ASCII characters are Text32", [](FakeWindow& w) { w.setCaption(std::string(256, 'a')); },
     entry("Caption", bytes({0x0C}) + le32(256) + std::string(256, 'a'))},
    {"255 ASCII characters are still Text8", [](FakeWindow& w) { w.setCaption(std::string(255, 'a')); },
     entry("Caption", bytes({0x06, 0xFF}) + std::string(255, 'a'))},
    {"one accented letter alone is UTF-16", [](FakeWindow& w) { w.setCaption("\xE9"); },
     entry("Caption", bytes({0x12, 0x01, 0x00, 0x00, 0x00, 0xE9, 0x00}))},
    {"accented and plain letters are UTF-8", [](FakeWindow& w) { w.setCaption("Num\xE9ro de ligne :"); },
     entry("Caption", bytes({0x14}) + le32(18) + "Num\xC3\xA9ro de ligne :")},
    {"a euro sign alone: 3 UTF-8 bytes against 2 UTF-16 bytes", [](FakeWindow& w) { w.setCaption("\x80"); },
     entry("Caption", bytes({0x12, 0x01, 0x00, 0x00, 0x00, 0xAC, 0x20}))},

    // Enumerations and sets.
    {"an enumeration by name", [](FakeWindow& w) { w.setPosition(poScreenCenter); },
     entry("Position", symbol("poScreenCenter"))},
    {"Boolean False is a bare tag", [](FakeWindow& w) { w.setVisible(false); }, entry("Visible", bytes({0x08}))},
    {"a set member in a set with a default", [](FakeWindow& w) { w.setBorderIcons(setOf({biSystemMenu})); },
     entry("BorderIcons", bytes({0x0B}) + str("biSystemMenu") + end)},
    {"an empty set that differs from its default", [](FakeWindow& w) { w.setBorderIcons(0); },
     entry("BorderIcons", bytes({0x0B, 0x00}))},
    {"set members in ascending order", [](FakeWindow& w) { w.setBorderIcons(setOf({biHelp, biSystemMenu})); },
     entry("BorderIcons", bytes({0x0B}) + str("biSystemMenu") + str("biHelp") + end)},

    // A nested font under its prefix, in the font's table order, before the
    // owner's later properties; a set without default written when empty.
    {"font entries under Font.", [](FakeWindow& w) { w.setParentFont(false); w.font().setStyle(0); },
     entry("Font.Charset", symbol("DEFAULT_CHARSET")) + entry("Font.Color", symbol("clWindowText")) +
         entry("Font.Height", bytes({0x02, 0xF5})) + entry("Font.Name", text8("MS Sans Serif")) +
         entry("Font.Style", bytes({0x0B, 0x00})) + entry("ParentFont", bytes({0x08}))},
    {"font style members", [](FakeWindow& w) { w.setParentFont(false); w.font().setStyle(setOf({fsItalic, fsBold})); },
     entry("Font.Charset", symbol("DEFAULT_CHARSET")) + entry("Font.Color", symbol("clWindowText")) +
         entry("Font.Height", bytes({0x02, 0xF5})) + entry("Font.Name", text8("MS Sans Serif")) +
         entry("Font.Style", bytes({0x0B}) + str("fsBold") + str("fsItalic") + end) + entry("ParentFont", bytes({0x08}))},

    // String lists.
    {"an empty line is 06 00", [](FakeWindow& w) { w.lines().setStrings({""}); },
     entry("Lines.Strings", bytes({0x01, 0x06, 0x00, 0x00}))},
    {"a list without lines writes nothing", [](FakeWindow& w) { w.lines().setStrings({}); }, ""},
    {"an accented line alone is UTF-8, never UTF-16", [](FakeWindow& w) { w.lines().setStrings({"\xE9", "ab"}); },
     entry("Lines.Strings", bytes({0x01, 0x14}) + le32(2) + "\xC3\xA9" + text8("ab") + end)},
    {"a long line is Text32", [](FakeWindow& w) { w.lines().setStrings({std::string(300, 'x')}); },
     entry("Lines.Strings", bytes({0x01, 0x0C}) + le32(300) + std::string(300, 'x') + end)},

    // Icon data.
    {"icon data as a blob", [](FakeWindow& w) { w.icon().loadFromData(std::string("\0\0\1\0\0\0", 6)); },
     entry("Icon.Data", bytes({0x0A}) + le32(6) + std::string("\0\0\1\0\0\0", 6))},

    // Events.
    {"a bound handler by name", [](FakeWindow& w) { w.onCreate = {&w, w.classInfo().findHandler("FormCreate")}; },
     entry("OnCreate", symbol("FormCreate"))},
    {"a dock-drop handler", [](FakeWindow& w) { w.onDockDrop = {&w, w.classInfo().findHandler("FormDockDrop")}; },
     entry("OnDockDrop", symbol("FormDockDrop"))},
    {"a handler the root's table does not hold is left out",
     [](FakeWindow& w) {
         static const HandlerInfo stranger{"Stranger", EventSignature::Notify, {}};
         w.onCreate = {&w, &stranger};
     },
     ""},

    // References.
    {"a reference by name, and the record it names",
     [](FakeWindow& w) {
         auto* menu = new FakeMenu(&w);
         menu->setName("MainMenu1");
         w.setMenu(menu);
     },
     entry("Menu", symbol("MainMenu1")), str("TFakeMenu") + str("MainMenu1") + end + end},
    {"a reference to an unnamed component is left out", [](FakeWindow& w) { w.setMenu(new FakeMenu(&w)); }, "",
     str("TFakeMenu") + str("") + end + end},
    {"the root itself is Owner", [](FakeWindow& w) { w.setActiveControl(&w); }, entry("ActiveControl", symbol("Owner"))},

    // Components that are no controls: the design position halves.
    {"design position 0, 0 writes no Left or Top",
     [](FakeWindow& w) { (new FakeDialog(&w))->setName("Dialog1"); }, "", dialogRecord("Dialog1", "")},
    {"design position 256, 88",
     [](FakeWindow& w) {
         auto* d = new FakeDialog(&w);
         d->setName("Dialog1");
         d->setDesignPosition(256, 88);
     },
     "", dialogRecord("Dialog1", entry("Left", bytes({0x03, 0x00, 0x01})) + entry("Top", int8(88)))},
    {"design position 40000 in both halves",
     [](FakeWindow& w) {
         auto* d = new FakeDialog(&w);
         d->setName("Dialog1");
         d->setDesignPosition(40000, 40000);
     },
     "", dialogRecord("Dialog1", entry("Left", bytes({0x04}) + le32(40000)) + entry("Top", bytes({0x04}) + le32(40000)))},
    {"only the top half set",
     [](FakeWindow& w) {
         auto* d = new FakeDialog(&w);
         d->setName("Dialog1");
         d->setDesignPosition(0, 7);
     },
     "", dialogRecord("Dialog1", entry("Top", int8(7)))},

    // Characters and the other ordinal kinds of a dialog.
    {"a character is a one-character text",
     [](FakeWindow& w) { (new FakeDialog(&w))->setSeparator('x'); }, "", dialogRecord("", entry("Separator", text8("x")))},
    {"an accented character is UTF-8",
     [](FakeWindow& w) { (new FakeDialog(&w))->setSeparator('\xE9'); }, "",
     dialogRecord("", entry("Separator", bytes({0x14}) + le32(2) + "\xC3\xA9"))},
    {"a colour without default is always written",
     [](FakeWindow& w) { (new FakeDialog(&w))->setColor(-1); }, "",
     str("TFakeDialog") + str("") + entry("Color", bytes({0x02, 0xFF})) + end + end},
    {"options that differ from frDown alone",
     [](FakeWindow& w) { (new FakeDialog(&w))->setOptions(setOf({frDown, frFindNext})); }, "",
     dialogRecord("", entry("Options", bytes({0x0B}) + str("frDown") + str("frFindNext") + end))},
    {"an empty custom-colour list writes nothing, a line writes Strings",
     [](FakeWindow& w) { (new FakeDialog(&w))->customColors().setStrings({"ColorA=FFFFFF"}); }, "",
     str("TFakeDialog") + str("") + entry("Color", symbol("clBlack")) +
         entry("CustomColors.Strings", bytes({0x01}) + text8("ColorA=FFFFFF") + end) + end + end},
};

class WriterTable : public ::testing::TestWithParam<WriterCase> {};

TEST_P(WriterTable, WritesExactBytes)
{
    const WriterCase& c = GetParam();
    FakeWindow window;
    window.setName("Form1");
    c.setup(window);
    std::string expected = windowStream(c.entries, c.children);
    std::string written = writeTree(window);
    EXPECT_EQ(hex(written), hex(expected)) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Cases, WriterTable, ::testing::ValuesIn(writerCases));

// Controls are written before the components that have no parent, menu
// entries only inside their menu, and children in their parent's order; a
// wrong child rule would duplicate or drop records.
TEST(StreamWriter, WritesChildrenInsideTheirParents)
{
    FakeWindow window;
    window.setName("Form1");
    auto* dialog = new FakeDialog(&window); // created first, written after the controls
    dialog->setName("Dialog1");
    auto* menu = new FakeMenu(&window);
    menu->setName("MainMenu1");
    auto* file = new FakeMenuItem(&window);
    file->setName("File1");
    file->setParentEntry(menu, nullptr);
    auto* open = new FakeMenuItem(&window);
    open->setName("Open1");
    open->setParentEntry(nullptr, file);
    auto* memo = new FakeControl(&window);
    memo->setName("Memo1");
    memo->setParentControl(&window);
    auto* inner = new FakeControl(&window);
    inner->setName("Inner");
    inner->setParentControl(memo);

    std::string children = str("TFakeControl") + str("Memo1") + end +  //
                           str("TFakeControl") + str("Inner") + end + end + end +
                           dialogRecord("Dialog1", "") +  //
                           str("TFakeMenu") + str("MainMenu1") + end +  //
                           str("TFakeMenuItem") + str("File1") + end +  //
                           str("TFakeMenuItem") + str("Open1") + end + end + end + end;
    EXPECT_EQ(hex(writeTree(window)), hex(windowStream("", children)));
}

// Names longer than a short string can hold are cut to 255 bytes rather
// than overflowing the length byte.
TEST(StreamWriter, CutsLongNamesTo255Bytes)
{
    FakeWindow window;
    window.setName(std::string(300, 'N'));
    EXPECT_EQ(hex(writeTree(window)), hex(windowStream("", "", std::string(255, 'N'))));
}

// A sink that records the size of each hand-over.
class CountingSink final : public ByteSink {
public:
    std::size_t write(const char* data, std::size_t n) override
    {
        sizes.push_back(n);
        bytes.append(data, n);
        return n;
    }
    std::vector<std::size_t> sizes;
    std::string bytes;
};

void addManyLines(FakeWindow& window, int count)
{
    std::vector<std::string> lines(static_cast<std::size_t>(count), "a line of plain text for the buffer");
    window.lines().setStrings(lines);
}

// The writer hands full 4096-byte buffers and one last partial one; a
// writer that handed every value on its own, or kept bytes back, fails.
TEST(StreamWriter, HandsFullBuffersAndTheRestAtTheEnd)
{
    FakeWindow window;
    window.setName("Form1");
    // Lines of 35 characters, each written in 37 bytes: enough for three
    // buffers.
    addManyLines(window, static_cast<int>(3 * StreamWriter::BufferSize / 37));
    CountingSink sink;
    StreamWriter(sink).writeRoot(window);

    ASSERT_GE(sink.sizes.size(), 3u);
    for (std::size_t i = 0; i + 1 < sink.sizes.size(); ++i)
        EXPECT_EQ(sink.sizes[i], StreamWriter::BufferSize);
    EXPECT_GT(sink.sizes.back(), 0u);
    EXPECT_EQ(sink.bytes, writeTree(window));
}

// A sink that fills up fails the write with the write error, and keeps
// every byte it accepted: a prefix of the stream. Also where it fills up in
// a buffer that the writer's thread hands on (the third and later), or in
// the last piece after those.
TEST(StreamWriter, ASinkThatFillsUpFailsWithStreamWriteError)
{
    const std::size_t buffer = StreamWriter::BufferSize;
    for (int lines : {400, static_cast<int>(5 * buffer / 37)}) {
        FakeWindow window;
        window.setName("Form1");
        addManyLines(window, lines);
        std::string full = writeTree(window);
        std::vector<std::size_t> capacities = {0, 10, 5000, full.size() - 1};
        if (full.size() > 4 * buffer)
            capacities.insert(capacities.end(), {buffer, 2 * buffer + 10, 3 * buffer, 4 * buffer + 1});
        for (std::size_t capacity : capacities) {
            MemorySink sink(capacity);
            try {
                StreamWriter(sink).writeRoot(window);
                ADD_FAILURE() << "no failure with capacity " << capacity;
            } catch (const StreamWriteError& error) {
                EXPECT_STREQ(error.what(), "Stream write error");
            }
            EXPECT_EQ(sink.bytes(), full.substr(0, capacity)) << capacity;
        }
    }
}

// A sink whose write throws, on the writer's thread too: the caller gets
// that failure, and the sink nothing after it.
TEST(StreamWriter, ASinkThatThrowsPassesItsFailureOn)
{
    class ThrowingSink final : public ByteSink {
    public:
        explicit ThrowingSink(std::size_t failing) : m_failing(failing) {}
        std::size_t write(const char* data, std::size_t n) override
        {
            if (++m_calls == m_failing)
                throw Error("the disk went away");
            bytes.append(data, n);
            return n;
        }
        std::string bytes;

    private:
        std::size_t m_failing;
        std::size_t m_calls = 0;
    };
    FakeWindow window;
    window.setName("Form1");
    addManyLines(window, static_cast<int>(5 * StreamWriter::BufferSize / 37));
    const std::string full = writeTree(window);
    for (std::size_t failing : {1, 2, 3, 5, 6}) {
        ThrowingSink sink(failing);
        try {
            StreamWriter(sink).writeRoot(window);
            ADD_FAILURE() << "no failure at write " << failing;
        } catch (const Error& error) {
            EXPECT_STREQ(error.what(), "the disk went away");
        }
        EXPECT_EQ(sink.bytes, full.substr(0, (failing - 1) * StreamWriter::BufferSize)) << failing;
    }
}

// A component whose property fails while it is written.
class Faulty final : public Component {
public:
    using Component::Component;
    static const ClassInfo& staticClassInfo()
    {
        static const ClassInfo info = [] {
            ClassInfo c;
            c.name = "TFaulty";
            c.base = &Component::staticClassInfo();
            c.isComponent = true;
            c.properties = extendProperties(c.base, {row::text("Broken", &Faulty::broken, &Faulty::setBroken)});
            return c;
        }();
        return info;
    }
    const ClassInfo& classInfo() const override { return staticClassInfo(); }
    std::string broken() const { throw Error("broken getter"); }
    void setBroken(const std::string&) {}
};

// A failure that is not the sink's still hands what was written so far to
// the sink, so the caller sees how far the writer got.
TEST(StreamWriter, FlushesWhatWasWrittenWhenAPropertyFails)
{
    FakeWindow window;
    window.setName("Form1");
    window.setCaption("before");
    (new Faulty(&window))->setName("Bad");
    MemorySink sink;
    EXPECT_THROW(StreamWriter(sink).writeRoot(window), Error);
    std::string prefix = signature + str("TFakeWindow") + str("Form1") + entry("Caption", text8("before")) +
                         windowTail() + end + str("TFaulty") + str("Bad");
    EXPECT_EQ(hex(sink.bytes()), hex(prefix));
}

} // namespace
} // namespace velmora::stream::test
