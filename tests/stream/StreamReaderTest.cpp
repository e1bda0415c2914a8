/*
 * Reads hand-made window streams into fake windows and checks what the reader leaves behind, on
 * success and on failure. Much of the behaviour sits in one table: a ReadCase holds a stream, the
 * expected message and optional functions, and one parameterized test runs setup, read, message
 * comparison and check in that order. The separate tests cover what a message cannot show: the
 * offset of a failure, the position of the source afterwards, renaming against open windows, the
 * order of loaded notifications and the components that survive a failed read. The fake classes
 * have to be registered before a window is read, which both fixtures do in SetUp.
 */
#include "platform/io/MemorySource.h"
#include "platform/model/ClassInfo.h"
#include "platform/model/Enumerations.h"
#include "platform/model/IdentTables.h"
#include "platform/model/WindowList.h"
#include "stream/ReadError.h"
#include "stream/ReadMessages.h"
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

// The head of a test window's record, open for entries.
std::string rootHead(std::string_view name = "Form1") { return signature + str("TFakeWindow") + str(name); }
// A whole window stream holding one entry.
std::string withEntry(std::string_view name, const std::string& value) { return windowStream(entry(name, value)); }
// A child record with entries and no children.
std::string record(std::string_view cls, std::string_view name, const std::string& entries = {})
{
    // The first end byte closes the properties, the second the children. Cases that need children
    // inside a record spell out the head and both ends themselves instead of calling this.
    return str(cls) + str(name) + entries + end + end;
}
std::string utf16(std::u16string_view text)
{
    // The length counts 16-bit units, not bytes, so a text of two units is followed by four bytes
    // of data.
    std::string out = bytes({0x12}) + le32(static_cast<std::int32_t>(text.size()));
    for (char16_t unit : text)
        out += bytes({unit & 0xFF, unit >> 8});
    return out;
}
// A UTF-8 text value whose length counts bytes, not characters: "Num\xC3\xA9ro" is stored with
// length 7 although it reads as six characters.
std::string utf8(std::string_view text) { return bytes({0x14}) + le32(static_cast<std::int32_t>(text.size())) + std::string(text); }
// A binary value: its tag, a 32-bit byte count and the raw data. Zero bytes survive only when the
// caller passes a string built with an explicit length, as the icon cases do, because a plain
// literal would end at its first zero.
std::string blob(std::string_view data) { return bytes({0x0A}) + le32(static_cast<std::int32_t>(data.size())) + std::string(data); }

// The wrapped form of a failure inside a root property. It names Form1, the name that rootHead and
// windowStream give the root, so failures in child components are written out in full in the
// table. With "Menu" and the text below it gives "Error reading Form1.Menu: Invalid property
// value".
std::string failed(const std::string& property, const std::string& message)
{
    return "Error reading Form1." + property + ": " + message;
}
// Has to stay above readCases: both are initialized at run time, and within one source file that
// happens in order of definition. Below the table, the cases would copy a string not yet
// constructed.
const std::string invalid = "Invalid property value";

// One row of the table. The fields are filled by position, so a row with a check function has to
// give its error text too, as "" when the read should succeed. A setup function likewise needs a
// check before it.
struct ReadCase {
    const char* what;
    std::string stream;
    std::string error = {}; // empty: the stream reads without failure
    // Called only when the read succeeded, so it may follow pointers to components the stream
    // creates.
    std::function<void(FakeWindow&)> check = {};
    // Called on the window before the read, to give a property a value that the stream should then
    // keep or clear.
    std::function<void(FakeWindow&)> setup = {};
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ReadCase. Without it a failing case would be printed as raw bytes of the struct instead of by
// its description.
void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.what; }

class ReaderTable : public ::testing::TestWithParam<ReadCase> {
protected:
    // Runs before each row, so registerClasses is called many times in one process.
    void SetUp() override { FakeWindow::registerClasses(); }
};

// Each stream either reads into a fresh window and leaves it as the check
// says, or fails with exactly the message given.
TEST_P(ReaderTable, ReadsOrFailsWithItsMessage)
{
    const ReadCase& c = GetParam();
    FakeWindow window;
    // An empty std::function throws when called, so the optional functions are tested first.
    if (c.setup)
        c.setup(window);
    // Stays empty when nothing is thrown. The comparison below therefore covers both directions: a
    // stream that should fail but reads gives "" against the expected text, and an unexpected
    // failure gives its text against "".
    std::string message;
    try {
        readTree(window, c.stream);
    } catch (const Error& error) {
        message = error.what();
    }
    EXPECT_EQ(message, c.error) << c.what;
    // What the fuzz targets take for a refusal of the reader's own.
    if (!message.empty()) {
        // Ties the table to isReadMessage: a new failure text added here also has to be recognised
        // there, or the row fails even though its message matches.
        EXPECT_TRUE(isReadMessage(message)) << message;
    }
    // Skipped after a failure, expected or not. Several checks follow pointers such as w.Dialog1,
    // which a read that stopped early may have left null.
    if (c.check && message.empty())
        c.check(window);
}

// Numbers are stored low byte first: FE FF under the Int16 tag is -2. Several rows prove an effect
// through a second entry: Tag = 7 after the Ignored entries shows that the skip ended on exactly
// the right byte, since one byte off would break the next name. Where two faults compete, the
// message shows which step came first: the unknown property Foo with a cut value reports the
// stream error, because its value is skipped before the property is refused. An empty class name
// is an end byte unless a prefix precedes it, which is why that row starts with F0.
const ReadCase readCases[] = {
    // ok: values of every kind.
    {"an Int32 holding 5 for an integer", withEntry("Tag", bytes({0x04}) + le32(5)), "",
     [](FakeWindow& w) { EXPECT_EQ(w.tag(), 5); }},
    {"integers are sign-extended", withEntry("Tag", bytes({0x03, 0xFE, 0xFF})), "",
     [](FakeWindow& w) { EXPECT_EQ(w.tag(), -2); }},
    {"a colour by name, letter case ignored", withEntry("Color", symbol("CLBTNFACE")), "",
     [](FakeWindow& w) { EXPECT_EQ(w.color(), colors::clBtnFace); }},
    {"a cursor by either of its names", withEntry("Cursor", symbol("crSize")), "",
     [](FakeWindow& w) { EXPECT_EQ(w.cursor(), -22); }},
    {"a property name in other letter case", withEntry("font.height", int8(-20)), "",
     [](FakeWindow& w) { EXPECT_EQ(w.font().height(), -20); }},
    {"an enumeration by name", withEntry("Position", symbol("poscreencenter")), "",
     [](FakeWindow& w) { EXPECT_EQ(w.position(), poScreenCenter); }},
    {"a Boolean from a bare tag", withEntry("Visible", bytes({0x08})), "",
     [](FakeWindow& w) { EXPECT_FALSE(w.visible()); }},
    {"a Boolean from a symbol", withEntry("ParentFont", symbol("false")), "",
     [](FakeWindow& w) { EXPECT_FALSE(w.parentFont()); }},
    {"a set", withEntry("BorderIcons", bytes({0x0B}) + str("biHelp") + str("BIMINIMIZE") + end), "",
     [](FakeWindow& w) { EXPECT_EQ(w.borderIcons(), setOf({biHelp, biMinimize})); }},
    {"an empty set", withEntry("BorderIcons", bytes({0x0B, 0x00})), "",
     [](FakeWindow& w) { EXPECT_EQ(w.borderIcons(), 0u); }},
    {"Text32", withEntry("Caption", bytes({0x0C}) + le32(3) + "abc"), "",
     [](FakeWindow& w) { EXPECT_EQ(w.caption(), "abc"); }},
    {"UTF-16 text to the code page", withEntry("Caption", utf16(u"\u00e9\u20ac")), "",
     [](FakeWindow& w) { EXPECT_EQ(w.caption(), "\xE9\x80"); }},
    {"UTF-8 text to the code page", withEntry("Caption", utf8("Num\xC3\xA9ro")), "",
     [](FakeWindow& w) { EXPECT_EQ(w.caption(), "Num\xE9ro"); }},
    {"a character the code page lacks becomes ?", withEntry("Caption", utf8("\xCE\xA9")), "",
     [](FakeWindow& w) { EXPECT_EQ(w.caption(), "?"); }},
    {"a Text8 with a zero byte keeps it", withEntry("Caption", text8(std::string("a\0b", 3))), "",
     [](FakeWindow& w) { EXPECT_EQ(w.caption(), std::string("a\0b", 3)); }},
    {"a string list with one empty line", withEntry("Lines.Strings", bytes({0x01, 0x06, 0x00, 0x00})), "",
     [](FakeWindow& w) { EXPECT_EQ(w.lines().strings(), std::vector<std::string>{""}); }},
    {"string list lines of every text tag",
     withEntry("Lines.Strings", bytes({0x01}) + text8("a") + utf8("\xC3\xA9") + utf16(u"b") + bytes({0x0C}) + le32(1) +
                                    "c" + end),
     "", [](FakeWindow& w) { EXPECT_EQ(w.lines().strings(), (std::vector<std::string>{"a", "\xE9", "b", "c"})); }},
    {"a list without a Strings entry stays as created", windowStream(""), "",
     [](FakeWindow& w) { EXPECT_EQ(w.lines().strings(), std::vector<std::string>{"kept"}); },
     [](FakeWindow& w) { w.lines().setStrings({"kept"}); }},
    {"icon data of an icon file", withEntry("Icon.Data", blob(std::string("\0\0\1\0", 4))), "",
     [](FakeWindow& w) { EXPECT_EQ(w.icon().data(), std::string("\0\0\1\0", 4)); }},
    {"the table's PixelsPerInch is read although never written", rootHead() + entry("PixelsPerInch", int8(120)) + end + end, "",
     [](FakeWindow& w) { EXPECT_EQ(w.pixelsPerInch(), 120); }},
    {"a custom value", rootHead() + entry("textheight", int8(16)) + end + end, "", [](FakeWindow& w) { EXPECT_EQ(w.textHeight(), 16); }},
    {"the root's class name is not compared", signature + str("TOther") + str("Form1") + end + end, "",
     [](FakeWindow& w) { EXPECT_EQ(w.name(), "Form1"); }},
    {"bytes after the root record are ignored", windowStream("") + "garbage after the end", ""},
    {"a root prefix with a child position", signature + bytes({0xF2, 0x02, 0x03}) + str("TFakeWindow") + str("Form1") + end + end, "",
     [](FakeWindow& w) { EXPECT_EQ(w.name(), "Form1"); }},

    // ok: characters.
    {"a one-character text", windowStream("", record("TFakeDialog", "Dialog1", entry("Separator", text8(";")))), "",
     [](FakeWindow& w) { EXPECT_EQ(w.Dialog1->separator(), ';'); }},
    {"an empty text is character 0", windowStream("", record("TFakeDialog", "Dialog1", entry("Separator", text8("")))), "",
     [](FakeWindow& w) { EXPECT_EQ(w.Dialog1->separator(), '\0'); }},
    {"a UTF-8 character", windowStream("", record("TFakeDialog", "Dialog1", entry("Separator", utf8("\xC3\xA9")))), "",
     [](FakeWindow& w) { EXPECT_EQ(w.Dialog1->separator(), '\xE9'); }},
    {"a design position", windowStream("", record("TFakeDialog", "Dialog1", entry("Left", bytes({0x04}) + le32(40000)) + entry("Top", int8(88)))), "",
     [](FakeWindow& w) {
         // 40000 does not fit a signed 16-bit number, where it would turn into -25536, so this
         // also shows that a design position keeps the full Int32 value. Top arrives as an Int8,
         // so either width is accepted.
         EXPECT_EQ(w.Dialog1->designLeft(), 40000);
         EXPECT_EQ(w.Dialog1->designTop(), 88);
     }},

    // ok: events.
    {"OnDockDrop bound to its handler", withEntry("OnDockDrop", symbol("FormDockDrop")), "",
     [](FakeWindow& w) {
         // Ends the check when the event is unbound, because the handler pointer is followed two
         // lines below.
         ASSERT_TRUE(w.onDockDrop);
         // The stream holds only the handler's name. The object it is called on is the root window
         // being read.
         EXPECT_EQ(w.onDockDrop.target, &w);
         EXPECT_EQ(w.onDockDrop.handler->name, "FormDockDrop");
     }},
    {"a handler name in other letter case", withEntry("OnCreate", symbol("formcreate")), "",
     [](FakeWindow& w) {
         // Firing the event proves more than a bound pointer would: the call has to reach the
         // window. The log shows the handler's declared spelling although the stream wrote it in
         // lower case.
         w.onCreate.fire({&w});
         EXPECT_EQ(w.handlerCalls, std::vector<std::string>{"FormCreate"});
     }},
    {"Nil unbinds an event", withEntry("OnCreate", bytes({0x0D})), "", [](FakeWindow& w) { EXPECT_FALSE(w.onCreate); },
     [](FakeWindow& w) { w.onCreate = {&w, w.classInfo().findHandler("FormCreate")}; }},

    // ok: references.
    {"a reference to a component read later",
     windowStream(entry("WindowMenu", symbol("open1")),
                  str("TFakeMenu") + str("MainMenu1") + end + record("TFakeMenuItem", "Open1") + end),
     "", [](FakeWindow& w) { EXPECT_EQ(w.windowMenu(), w.Open1); }},
    {"Owner names the root", withEntry("ActiveControl", symbol("owner")), "",
     [](FakeWindow& w) { EXPECT_EQ(w.activeControl(), &w); }},
    {"a component named Owner comes first",
     windowStream(entry("ActiveControl", symbol("Owner")), record("TFakeControl", "Owner")), "",
     [](FakeWindow& w) {
         // The symbol Owner stands for the root only when no component has that name, as the row
         // before shows. Here the component's record follows the entry that names it, so the
         // choice can only be right if it is made after the records are read.
         ASSERT_NE(w.activeControl(), nullptr);
         EXPECT_EQ(w.activeControl()->name(), "Owner");
     }},
    {"a reference naming nothing leaves the property as it was", withEntry("Menu", symbol("Nobody")), "",
     [](FakeWindow& w) { EXPECT_NE(w.menu(), nullptr); },
     [](FakeWindow& w) { w.setMenu(new FakeMenu(&w)); }},
    {"Nil clears a reference", withEntry("Menu", bytes({0x0D})), "", [](FakeWindow& w) { EXPECT_EQ(w.menu(), nullptr); },
     [](FakeWindow& w) { w.setMenu(new FakeMenu(&w)); }},
    // corrupt: a reference to a component of another class would leave the
    // property without one, and the stream written back without the entry.
    {"a reference to a component of another class",
     windowStream(entry("Menu", symbol("Dialog1")), record("TFakeDialog", "Dialog1")), failed("Menu", invalid)},

    // ok: records.
    {"a TComponent record is a bare component", windowStream("", record("TComponent", "Bare")), "",
     [](FakeWindow& w) {
         // The root does not count among its own components, so one child record gives a size of
         // 1.
         ASSERT_EQ(w.components().size(), 1u);
         EXPECT_EQ(w.components()[0]->classInfo().name, "TComponent");
         EXPECT_EQ(w.components()[0]->name(), "Bare");
     }},
    {"a class from the declared fields, named into its field", windowStream("", record("tfakecontrol", "memo1")), "",
     [](FakeWindow& w) {
         // The class and the field are both found without regard to letter case: tfakecontrol
         // creates a TFakeControl, and memo1 fills the field Memo1.
         ASSERT_NE(w.Memo1, nullptr);
         EXPECT_EQ(w.Memo1->parentControl(), &w);
         // The component keeps the spelling of the stream, not that of the field.
         EXPECT_EQ(w.Memo1->name(), "memo1");
     }},
    {"a name without a field of its own is accepted", windowStream("", record("TFakeControl", "Extra")), "",
     [](FakeWindow& w) { EXPECT_EQ(w.findComponent("Extra")->owner(), &w); }},
    {"a flagged record sets values on the existing component",
     windowStream("", record("TFakeControl", "Memo1") + bytes({0xF1}) + record("TFakeControl", "MEMO1", entry("Tag", int8(9)))), "",
     [](FakeWindow& w) {
         // The prefix F1 makes the second record look up an existing component, ignoring letter
         // case, instead of creating one. So there is still a single component, and it received
         // the new Tag. Without the prefix the same name is refused as already existing.
         EXPECT_EQ(w.components().size(), 1u);
         EXPECT_EQ(w.Memo1->tag(), 9);
     }},
    {"a child position moves the child",
     windowStream("", str("TFakeMenu") + str("MainMenu1") + end + record("TFakeMenuItem", "A") + record("TFakeMenuItem", "B") +
                          bytes({0xF2, 0x02, 0x00}) + record("TFakeMenuItem", "C") + end),
     "",
     [](FakeWindow& w) {
         // The prefix F2 is followed by an integer value, here the Int8 0, that gives the child's
         // index in its parent. A and B are read first, then C is moved to index 0, which leaves
         // C, A, B.
         ASSERT_EQ(w.MainMenu1->items().size(), 3u);
         EXPECT_EQ(w.MainMenu1->items()[0]->name(), "C");
         EXPECT_EQ(w.MainMenu1->items()[1]->name(), "A");
     }},
    {"an ignored value of every tag is skipped whole",
     windowStream(entry("Ignored", bytes({0x01, 0x05}) + std::string(10, '\x7F') + bytes({0x0F, 1, 2, 3, 4, 0x10}) +
                                       std::string(8, 'c') + bytes({0x11}) + std::string(8, 'd') + bytes({0x13}) +
                                       std::string(8, 'e') + bytes({0x0E, 0x02, 0x01, 0x01}) + entry("X", int8(1)) + end +
                                       bytes({0x01}) + entry("Y", bytes({0x01, 0x00})) + end + end + blob("xyz") +
                                       bytes({0x0B}) + str("a") + str("b") + end + utf16(u"ab") + utf8("c") +
                                       bytes({0x0C}) + le32(2) + "zz" + symbol("s") + text8("t") +
                                       bytes({0x08, 0x09, 0x0D, 0x02, 1, 0x03, 1, 2, 0x04, 1, 2, 3, 4}) + end) +
                  entry("Tag", int8(7))),
     "", [](FakeWindow& w) { EXPECT_EQ(w.tag(), 7); }},
    {"a deeply nested list is skipped without exhausting the stack",
     windowStream(entry("Ignored", std::string(200000, '\x01') + std::string(200000, '\0')) + entry("Tag", int8(7))), "",
     [](FakeWindow& w) { EXPECT_EQ(w.tag(), 7); }},

    // corrupt: the stream's frame, failures that are not wrapped.
    {"a wrong signature", "TPF1" + windowStream("").substr(4), "Invalid stream format"},
    {"a source shorter than the signature", "TP", "Stream read error"},
    {"cut inside the root's record head", signature + str("TFakeWindow") + bytes({0x05}) + "For", "Stream read error"},
    {"cut inside a property name", rootHead() + bytes({0x07}) + "Capt", "Stream read error"},
    {"cut before the end of the properties", rootHead(), "Stream read error"},
    {"cut before the end of the children", rootHead() + end, "Stream read error"},
    {"cut inside a child's head", rootHead() + end + str("TFakeControl"), "Stream read error"},
    {"an unknown class", windowStream("", record("TButton", "Button1")), "Class TButton not found"},
    {"an empty class name after a prefix", windowStream("", bytes({0xF0}) + record("", "Nameless")), "Class  not found"},
    {"the persistent base is no component class", windowStream("", record("TPersistent", "P")),
     "Class TPersistent not found"},
    {"a component name that is no identifier", windowStream("", record("TFakeControl", "1Memo")),
     "''1Memo'' is not a valid component name"},
    {"a name used twice, letter case ignored",
     windowStream("", record("TFakeControl", "Memo1") + record("TFakeControl", "MEMO1")),
     "A component named MEMO1 already exists"},
    {"a root name that is no identifier", signature + str("TFakeWindow") + str("Form 1") + end + end,
     "''Form 1'' is not a valid component name"},
    {"a flagged record whose component does not exist", windowStream("", bytes({0xF1}) + record("TFakeControl", "Ghost")),
     "Ancestor for 'Ghost' not found"},
    // A control or menu entry is written only inside its parent: one read
    // where nothing can hold it would be lost at the next write.
    {"a control inside a component that is no control",
     windowStream("", str("TFakeDialog") + str("Dialog1") + end + record("TFakeControl", "Extra") + end),
     "Cannot place Extra inside Dialog1"},
    {"a menu entry inside a control",
     windowStream("", str("TFakeControl") + str("Memo1") + end + record("TFakeMenuItem", "Open1") + end),
     "Cannot place Open1 inside Memo1"},
    {"an unnamed control inside a menu entry",
     windowStream("", str("TFakeMenu") + str("MainMenu1") + end + str("TFakeMenuItem") + str("File1") + end +
                          record("TFakeControl", "") + end + end),
     "Cannot place TFakeControl inside File1"},
    {"a child position that is no integer", windowStream("", bytes({0xF2}) + text8("x") + record("TFakeControl", "A")),
     invalid},

    // corrupt: failures while a value is read, wrapped.
    {"Text8 for Font.Height", withEntry("Font.Height", text8("-11")), failed("Font.Height", invalid)},
    {"cut inside a value", rootHead() + str("Caption") + bytes({0x06, 0x05}) + "ab", failed("Caption", "Stream read error")},
    {"cut before a value", rootHead() + str("Caption"), failed("Caption", "Stream read error")},
    {"a property that does not exist", withEntry("Foo", int8(1)), failed("Foo", "Property Foo does not exist")},
    {"a nested property that does not exist", withEntry("Font.Weight", int8(1)),
     failed("Font.Weight", "Property Weight does not exist")},
    {"a path part that does not exist", withEntry("Fount.Height", int8(1)),
     failed("Fount.Height", "Property Fount does not exist")},
    {"the unknown property's value is skipped first: a cut one fails the skip",
     rootHead() + str("Foo") + bytes({0x0C}) + le32(100) + "short", failed("Foo", "Stream read error")},
    {"a path through a text", withEntry("Caption.Height", int8(1)), failed("Caption.Height", "Invalid property path")},
    {"a path through a reference", withEntry("Menu.Tag", int8(1)), failed("Menu.Tag", "Invalid property path")},
    {"a property without write access", withEntry("Handle", int8(1)), failed("Handle", "Property is read-only")},
    {"Int64 for an integer", withEntry("Tag", bytes({0x13}) + std::string(8, '\0')), failed("Tag", invalid)},
    {"a float for an integer", withEntry("Tag", bytes({0x0F}) + std::string(4, '\0')), failed("Tag", invalid)},
    {"a symbol for an integer without identifiers", withEntry("Tag", symbol("clRed")), failed("Tag", invalid)},
    {"a colour name not in the table", withEntry("Color", symbol("clPlaid")), failed("Color", invalid)},
    {"True for an integer", withEntry("Tag", bytes({0x09})), failed("Tag", invalid)},
    {"an enumeration name that is none of its values", withEntry("Position", symbol("poNowhere")),
     failed("Position", invalid)},
    {"nil for an enumeration", withEntry("Position", bytes({0x0D})), failed("Position", invalid)},
    {"an integer for an enumeration", withEntry("Visible", int8(1)), failed("Visible", invalid)},
    {"a set member that is none of the element's values",
     withEntry("BorderIcons", bytes({0x0B}) + str("biHelp") + str("biNone") + str("biMinimize") + end),
     failed("BorderIcons", invalid)},
    {"a list for a set", withEntry("BorderIcons", bytes({0x01, 0x00})), failed("BorderIcons", invalid)},
    {"a symbol for a text", withEntry("Caption", symbol("abc")), failed("Caption", invalid)},
    {"a collection for a text", withEntry("Caption", bytes({0x0E, 0x00})), failed("Caption", invalid)},
    {"a byte that is no tag", withEntry("Caption", bytes({0x15})), failed("Caption", invalid)},
    {"a negative long length", withEntry("Caption", bytes({0x0C}) + le32(-1)), failed("Caption", "Stream read error")},
    {"a long length past the end of the data", withEntry("Caption", bytes({0x0C}) + le32(1000000)),
     failed("Caption", "Stream read error")},
    {"OnDockDrop bound to a name the window lacks", withEntry("OnDockDrop", symbol("FormDockDrip")),
     failed("OnDockDrop", invalid)},
    {"a method that is no handler", withEntry("OnCreate", symbol("helper")), failed("OnCreate", invalid)},
    {"a handler of another event shape is refused", withEntry("OnCreate", symbol("FormDockDrop")),
     failed("OnCreate", invalid)},
    {"a drag-drop handler for a close query", withEntry("OnCloseQuery", symbol("Memo1DragDrop")),
     failed("OnCloseQuery", invalid)},
    {"a text for an event", withEntry("OnCreate", text8("FormCreate")), failed("OnCreate", invalid)},
    {"an integer for a reference", withEntry("Menu", int8(0)), failed("Menu", invalid)},
    {"a value for the nested font itself", withEntry("Font", bytes({0x0D})), failed("Font", invalid)},
    {"a list without its opening", withEntry("Lines.Strings", text8("a")), failed("Lines.Strings", invalid)},
    {"a list with a value that is no text", withEntry("Lines.Strings", bytes({0x01, 0x02, 0x01, 0x00})),
     failed("Lines.Strings", invalid)},
    {"icon data that is no blob", withEntry("Icon.Data", text8("abcd")), failed("Icon.Data", invalid)},
    {"a blob expected: the value found is skipped first", rootHead() + str("Icon.Data") + bytes({0x0C}) + le32(9) + "cut",
     failed("Icon.Data", "Stream read error")},
    {"an icon blob whose second word is 2", withEntry("Icon.Data", blob(std::string("\0\0\2\0", 4))),
     failed("Icon.Data", "Icon image is not valid")},
    {"a failure in a child names the child",
     windowStream("", record("TFakeDialog", "Dialog1", entry("Color", text8("red")))),
     "Error reading Dialog1.Color: Invalid property value"},
    {"an unnamed component is named by its class",
     windowStream("", record("TFakeDialog", "", entry("FilterIndex", text8("2")))),
     "Error reading TFakeDialog.FilterIndex: Invalid property value"},
    {"a naming failure from a Name entry is wrapped",
     windowStream("", record("TFakeControl", "Memo1") + record("TFakeControl", "Memo2", entry("Name", text8("Memo1")))),
     "Error reading Memo2.Name: A component named Memo1 already exists"},
    {"a character value longer than one character",
     windowStream("", record("TFakeDialog", "Dialog1", entry("Separator", text8("ab")))),
     "Error reading Dialog1.Separator: Invalid property value"},
    {"a custom value of the wrong kind", withEntry("TextHeight", text8("13")), failed("TextHeight", invalid)},
};

// ValuesIn copies the rows, and each becomes a test of its own, so one failing row does not stop
// the others.
INSTANTIATE_TEST_SUITE_P(Cases, ReaderTable, ::testing::ValuesIn(readCases));

// For tests that need more than one row can express: several windows, the reader itself or its
// source. It shares nothing with ReaderTable except the registration of the classes.
class ReaderOverFakes : public ::testing::Test {
protected:
    void SetUp() override { FakeWindow::registerClasses(); }
};

// A failure points at the start of the item it refuses (the signature, a
// record, a property entry, an end byte), not past the bytes consumed.
TEST_F(ReaderOverFakes, AFailurePointsAtTheStartOfTheRefusedItem)
{
    // The signature takes 4 bytes, str("TFakeWindow") 12 and str("Form1") 6, so the first entry
    // starts at 22. The Tag entry below takes 4 + 2 bytes, so an entry after it starts at 28. The
    // terms with head + 1 step over the end byte of the root's properties: the first child record
    // starts at 23, and one after a TComponent record of 15 bytes at 38.
    const std::size_t head = rootHead().size();
    const std::string tag = entry("Tag", int8(1));
    struct Case {
        const char* what;
        std::string stream;
        // Counted from the start of the stream. With the last end byte missing it equals the size
        // of the stream, the place where that byte was expected. For the refused reference it lies
        // well before the bytes read last: the failure appears only after all records are read,
        // yet it points back to the Menu entry.
        std::uint64_t offset;
    } cases[] = {
        {"a wrong signature", "TPFX" + str("TFakeWindow") + str("Form1") + end + end, 0},
        {"a root head cut short", signature + bytes({0x0B}) + "TFake", 4},
        {"a property name cut short", rootHead() + bytes({0x05}) + "Ta", head},
        {"the first entry's value", rootHead() + entry("Tag", text8("x")) + end + end, head},
        {"the second entry's value", rootHead() + tag + entry("Tag", text8("x")) + end + end, head + tag.size()},
        {"an unknown property", rootHead() + tag + entry("Nope", int8(1)) + end + end, head + tag.size()},
        {"a record of an unknown class", rootHead() + end + record("TNope", "A") + end, head + 1},
        {"a record after another", rootHead() + end + record("TComponent", "A") + record("TNope", "B") + end,
         head + 1 + record("TComponent", "A").size()},
        {"a name already taken", rootHead() + end + record("TComponent", "A") + record("TComponent", "a") + end,
         head + 1 + record("TComponent", "A").size()},
        {"the last end byte missing", rootHead() + end, head + 1},
        {"a reference resolved at the end",
         rootHead() + tag + entry("Menu", symbol("Dialog1")) + end + record("TFakeDialog", "Dialog1") + end,
         head + tag.size()},
    };
    for (const Case& c : cases) {
        // A fresh window for each case, since a failed read leaves the window partly filled and
        // still loading.
        FakeWindow window;
        try {
            readTree(window, c.stream);
            // Reached only when the read did not throw. Without it a stream wrongly accepted would
            // pass unnoticed, as the offset is compared only in the handler.
            ADD_FAILURE() << c.what << " was read";
        } catch (const ReadError& error) {
            EXPECT_EQ(error.offset(), c.offset) << c.what << ": " << error.what();
        }
    }
}

// The source stands right after the last byte of the stream once the read
// is over, whatever the reader buffered ahead; a reader that gave back too
// little or too much moves the next reader off its start.
TEST_F(ReaderOverFakes, MovesTheSourceBackToJustAfterTheStream)
{
    // Lines of 51 characters, 53 bytes each in the stream: longer than two
    // buffers.
    std::vector<std::string> lines(3 * StreamReader::BufferSize / 53, "a line that makes the stream longer than one buffer");
    // The stream comes from the writer here, so the test also checks that a list spanning several
    // buffers reads back as it was written.
    FakeWindow written;
    written.setName("Form1");
    written.lines().setStrings(lines);
    std::string stream = writeTree(written);
    // A stream that fitted into one buffer would never make the reader refill, and the checks
    // below would prove little. The assertion keeps the test honest if BufferSize or the stored
    // form of a line changes.
    ASSERT_GT(stream.size(), 2 * StreamReader::BufferSize);

    // With no tail there is nothing after the stream to give back. The other two leave bytes that
    // the reader may already have buffered and has to return.
    for (std::string tail : {std::string(), std::string("after"), std::string(5000, 'x')}) {
        MemorySource source(stream + tail);
        FakeWindow window;
        StreamReader reader(source);
        reader.readRoot(window);
        // Checked while the reader still exists and without a call to finish(): readRoot itself
        // puts the source back when it succeeds.
        EXPECT_EQ(source.position(), stream.size()) << tail.size();
        EXPECT_EQ(reader.position(), stream.size());
        EXPECT_EQ(window.lines().strings(), lines);
    }
}

// A list's texts passed over against a limit on the sum of their lengths,
// two added for each. A UTF-8 text of one character takes seven bytes, so a
// list whose bytes pass the limit may have lengths that do not: it passes.
// One whose lengths pass the limit stops right after the text that does.
// The list fills the reader's buffer several times over, so that a second
// walk from the list's start goes back through the source.
TEST(SkippedTexts, StopRightAfterTheTextWhoseLengthPassesTheLimit)
{
    using velmora::test::repeated;
    // Each text takes 1 tag byte, 4 length bytes and 2 bytes of data, so this many texts fill
    // about three buffers.
    const std::size_t count = 3 * StreamReader::BufferSize / 7;
    // The list has no opening byte, because skipTexts starts at the first text. The end byte and
    // the tail show where it stops.
    const std::string list = repeated(bytes({0x14}) + le32(2) + "\xC3\xA9", count) + end + "tail";
    struct Case {
        const char* what;
        std::size_t limit;
        bool passes;
        // Bytes from the start of the list. A passed list gives 7 * count, which leaves the end
        // byte unread. That is also the value when the last text is the one past the limit, so
        // only the result of the call tells these two apart.
        std::size_t consumed;
    };
    // Each text counts 1 character plus the 2 added, so the whole list counts 3 * count. A sum
    // equal to the limit still passes. With the limit 3 * (count / 2), the first count / 2 texts
    // reach it exactly and the next one exceeds it, so one more text is consumed. With the limit
    // 2, the first text already counts 3.
    const Case cases[] = {
        {"the bytes within the limit", 7 * count, true, 7 * count},
        {"the lengths just within it", 3 * count, true, 7 * count},
        {"the last text past it", 3 * count - 1, false, 7 * count},
        {"a text in the middle past it", 3 * (count / 2), false, 7 * (count / 2 + 1)},
        {"the first text past it", 2, false, 7},
    };
    for (const Case& c : cases) {
        // A new source and reader for each case, so that consumed is counted from zero.
        MemorySource source(list);
        StreamReader reader(source);
        // The first argument is the amount added for each text, the second the limit on the sum.
        EXPECT_EQ(reader.skipTexts(2, c.limit), c.passes) << c.what;
        EXPECT_EQ(reader.position(), c.consumed) << c.what;
        // skipTexts may leave the source ahead by what the reader has buffered. Only after
        // finish() is the source's own position compared.
        reader.finish();
        EXPECT_EQ(source.position(), c.consumed) << c.what;
    }
}

// After a failure the source is moved back as well, when the reader goes.
TEST_F(ReaderOverFakes, MovesTheSourceBackAfterAFailure)
{
    std::string stream = withEntry("Tag", text8("x")) + "tail";
    // Declared outside the block below, so that it outlives the reader, whose end moves it back.
    MemorySource source(stream);
    {
        FakeWindow window;
        StreamReader reader(source);
        // The reader is still alive after the exception. The position is compared only after the
        // block has closed, when the reader has been destroyed.
        EXPECT_THROW(reader.readRoot(window), ReadError);
    }
    // The failing value's tag was the last byte consumed.
    std::size_t consumed = rootHead().size() + str("Tag").size() + 1;
    // The tag of a text is refused for an integer at once, so neither its length nor its character
    // is read: 22 bytes of root head, 4 of property name and 1 of tag give 27.
    EXPECT_EQ(source.position(), consumed);
}

// A root whose name another open window carries takes "_1", then "_2".
TEST_F(ReaderOverFakes, RenamesTheRootWhileAnotherWindowHasItsName)
{
    FakeWindow first;
    first.setName("Form1");
    FakeWindow second;
    // Differs from the generated name only in letter case, and still counts as taken.
    second.setName("form1_1");
    WindowList::instance().add(&first);

    FakeWindow a;
    WindowList::instance().add(&a); // The root itself does not count.
    readTree(a, windowStream(""));
    EXPECT_EQ(a.name(), "Form1_1");

    // Now Form1 and Form1_1 are both in use among the listed windows, so the next root has to go
    // on to _2. The window b itself is not in the list, which makes no difference to its renaming.
    WindowList::instance().add(&second);
    FakeWindow b;
    readTree(b, windowStream(""));
    EXPECT_EQ(b.name(), "Form1_2");

    // The list is one object reached through instance(), while these windows live on the stack of
    // this test. They are taken out before they go, so that their names cannot rename roots read
    // by later tests. The window b was never added.
    WindowList::instance().remove(&a);
    WindowList::instance().remove(&first);
    WindowList::instance().remove(&second);
}

// Loaded notifications come after every reference is resolved: the root
// first, then each component as its record ended, so entries before their
// menu; a failed read notifies no one.
TEST_F(ReaderOverFakes, NotifiesLoadedRootFirstThenInOrderOfRecordEnds)
{
    FakeWindow window;
    // Open1 lies inside File1, and File1 inside MainMenu1. The innermost record ends first, which
    // gives the order Open1, File1, MainMenu1 in the log, the reverse of the order in which the
    // records begin.
    std::string menu = str("TFakeMenu") + str("MainMenu1") + end + str("TFakeMenuItem") + str("File1") + end +
                       record("TFakeMenuItem", "Open1") + end + end;
    readTree(window, windowStream(entry("Menu", symbol("MainMenu1")),
                                  record("TFakeControl", "Memo1") + menu + record("TFakeDialog", "Dialog1")));
    EXPECT_EQ(window.loadedLog,
              (std::vector<std::string>{"Form1", "Memo1", "Open1", "File1", "MainMenu1", "Dialog1"}));
    // The Menu entry stands before the record it names, so the reference could be set only once
    // that record had been read.
    EXPECT_EQ(window.menu(), window.MainMenu1);
    // The loading state ends for the root and for its components alike.
    EXPECT_FALSE(window.isLoading());
    EXPECT_FALSE(window.Open1->isLoading());

    FakeWindow broken;
    // The record of Memo1 is complete before the unknown class TButton is met, yet not even Memo1
    // is notified: notifications wait for the whole stream.
    EXPECT_THROW(readTree(broken, windowStream("", record("TFakeControl", "Memo1") + record("TButton", "B"))), ReadError);
    EXPECT_TRUE(broken.loadedLog.empty());
    // The loading state is not undone after a failure, so a window left by a failed read can be
    // told from a loaded one.
    EXPECT_TRUE(broken.isLoading());
}

// A child record that fails takes the component it created with it, and
// clears its field; components whose records ended before stay with the
// root, and a reference is left unresolved.
TEST_F(ReaderOverFakes, DestroysTheComponentOfAFailedRecord)
{
    FakeWindow window;
    // When Bad fails, the record of MainMenu1 is still open around it, while those of Memo1 and
    // Open1 have ended. This is what decides which components go and which stay.
    std::string menu = str("TFakeMenu") + str("MainMenu1") + end + record("TFakeMenuItem", "Open1") +
                       record("TFakeMenuItem", "Bad", entry("Checked", int8(1))) + end;
    EXPECT_THROW(readTree(window, windowStream(entry("Menu", symbol("MainMenu1")),
                                               record("TFakeControl", "Memo1") + menu)),
                 ReadError);
    // The enclosing record fails together with the inner one, so both components are destroyed,
    // and the field is cleared with them instead of keeping a pointer to a destroyed object.
    EXPECT_EQ(window.MainMenu1, nullptr);
    EXPECT_EQ(window.findComponent("Bad"), nullptr);
    EXPECT_EQ(window.findComponent("MainMenu1"), nullptr);
    ASSERT_NE(window.Memo1, nullptr);
    // Open1 outlives its menu: the root owns it, and the menu only held it as an entry. Its link
    // to the parent is cleared, as the next check shows.
    ASSERT_NE(window.Open1, nullptr);
    EXPECT_EQ(window.Open1->parentEntry(), nullptr);
    // References are set only after all records are read, so this one never was.
    EXPECT_EQ(window.menu(), nullptr);
    // Memo1 and Open1 remain.
    EXPECT_EQ(window.components().size(), 2u);
}

// A naming failure destroys the component just created for the record.
TEST_F(ReaderOverFakes, DestroysTheComponentWhoseNameFails)
{
    FakeWindow window;
    // The second name differs only in letter case, which is enough to be refused. The component
    // exists by then, because it is created before it is named.
    EXPECT_THROW(readTree(window, windowStream("", record("TFakeControl", "Memo1") + record("TFakeControl", "memo1"))),
                 Error);
    // Ends the test if the count is wrong. The check after it looks at the list of child controls,
    // a second place from which the destroyed control has to vanish.
    ASSERT_EQ(window.components().size(), 1u);
    EXPECT_EQ(window.controls().size(), 1u);
}

// Records nested far deeper than any window are read without exhausting
// the call stack.
TEST_F(ReaderOverFakes, ReadsDeeplyNestedRecords)
{
    // A reader that called itself for each nested record would need 50000 frames at once here.
    const int depth = 50000;
    std::string records;
    // Each record opens inside the one before: its head and the end of its properties are written,
    // but its children stay open. The empty names do not collide, unlike a real name used twice.
    for (int i = 0; i < depth; ++i)
        records += str("TComponent") + str("") + end;
    // One zero byte, the end byte, closes the children of each record, from the innermost
    // outwards. The end of the root's own children comes from windowStream.
    records += std::string(static_cast<std::size_t>(depth), '\0');
    FakeWindow window;
    readTree(window, windowStream("", records));
    // Each nested component belongs to the root, whatever its depth, so a single list holds all
    // 50000.
    EXPECT_EQ(window.components().size(), static_cast<std::size_t>(depth));
}

} // namespace
} // namespace velmora::stream::test
