// The built-in layouts as component streams: the go-to-line window's bytes,
// and every window read back into an empty one of its class.

#include "platform/io/MemorySink.h"
#include "platform/io/MemorySource.h"
#include "platform/model/ClassInfo.h"
#include "platform/widgets/TMemo.h"
#include "platform/widgets/qt/EditView.h"
#include "stream/StreamDump.h"
#include "stream/StreamReader.h"
#include "stream/StreamWriter.h"
#include "tests/support/StreamBytes.h"
#include "ui/BuiltInLayouts.h"
#include "ui/TForm1.h"
#include "ui/TOKBottomDlg.h"
#include "ui/TOKRightDlg.h"

#include <QApplication>
#include <QImage>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

using namespace velmora;
using namespace velmora::platform;
using velmora::test::bytes;
using velmora::test::le32;
using velmora::test::entry;
using velmora::test::repeated;
using velmora::test::str;

namespace {

std::string streamOf(Component& root)
{
    MemorySink sink;
    {
        stream::StreamWriter writer(sink);
        writer.writeRoot(root);
    }
    return sink.take();
}

} // namespace

// The go-to-line window's layout is 1145 bytes; each landmark of its
// beginning and end sits at its offset.
TEST(LayoutStream, GoToLineWindowIsByteExact)
{
    ui::TOKBottomDlg window(nullptr);
    std::string s = streamOf(window);
    ASSERT_EQ(s.size(), 1145u) << stream::StreamDump(s).text();

    struct Landmark {
        std::size_t offset;
        std::string bytes;
    } landmarks[] = {
        {0x0000, "TPF0"},
        {0x0004, str("TOKBottomDlg")},
        {0x0011, str("OKBottomDlg")},
        {0x001D, str("Left") + bytes({0x03, 0xF5, 0x00})},
        {0x0025, str("Top") + bytes({0x02, 0x6C})},
        {0x002B, str("BorderStyle") + bytes({0x07}) + str("bsDialog")},
        {0x0041, str("Caption") + bytes({0x06, 0x12}) + "Attiender la ligne"},
        {0x005D, str("ClientHeight") + bytes({0x02, 0x6D})},
        {0x006C, str("ClientWidth") + bytes({0x03, 0x39, 0x01})},
        {0x007B, str("Color") + bytes({0x07}) + str("clBtnFace")},
        {0x008C, str("ParentFont") + bytes({0x09})},
        {0x0098, str("OldCreateOrder") + bytes({0x09})},
        {0x00A8, str("Position") + bytes({0x07}) + str("poScreenCenter")},
        {0x00C1, str("PixelsPerInch") + bytes({0x02, 0x60})},
        {0x00D1, str("TextHeight") + bytes({0x02, 0x0D})},
        {0x00DE, bytes({0x00})},
        {0x00DF, str("TLabel") + str("Label1")},
        {0x00ED, str("Left") + bytes({0x02, 0x28})},
        {0x010B, str("Caption") + bytes({0x14, 0x12, 0x00, 0x00, 0x00}) + "Num\xC3\xA9ro de ligne :"},
        {0x012A, str("Font.Charset") + bytes({0x07}) + str("DEFAULT_CHARSET")},
        {0x0161, str("Font.Height") + bytes({0x02, 0xF5})},
        {0x0188, str("Font.Style") + bytes({0x0B}) + str("fsBold") + bytes({0x00})},
        {0x019C, str("ParentFont") + bytes({0x08})},
        {0x01A8, bytes({0x00, 0x00})},
        {0x01AA, str("TButton")},
    };
    for (const Landmark& l : landmarks) {
        SCOPED_TRACE(l.offset);
        EXPECT_EQ(s.substr(l.offset, l.bytes.size()), l.bytes);
    }
    std::string ending = str("TXPManifest") + str("XPManifest1") + str("Left") +
                         bytes({0x03, 0x00, 0x01}) + str("Top") + bytes({0x02, 0x58, 0x00, 0x00, 0x00});
    EXPECT_EQ(s.substr(s.size() - ending.size()), ending);
}

namespace {

// Reads a layout's stream into an empty window of the same class and writes
// it again: the same tree gives the same bytes.
template <class Window, class... Empty>
void expectRoundTrip(Window& built, Empty... empty)
{
    std::string first = streamOf(built);
    Window reread(nullptr, empty...);
    MemorySource source(first);
    stream::StreamReader reader(source);
    // Another open window carries the layout's name, so the copy is renamed.
    reader.readRoot(reread);
    EXPECT_EQ(reread.name(), built.name() + "_1");
    std::string second = streamOf(reread);
    // The names differ only in the root's record head.
    std::size_t head = 4 + 1 + built.classInfo().name.size();
    EXPECT_EQ(first.substr(head + 1 + built.name().size()), second.substr(head + 1 + reread.name().size()));
}

} // namespace

TEST(LayoutStream, EveryLayoutReadsBackToTheSameTree)
{
    {
        ui::TOKBottomDlg window(nullptr);
        expectRoundTrip(window, ui::TOKBottomDlg::Empty{});
    }
    {
        ui::TOKRightDlg window(nullptr);
        expectRoundTrip(window, ui::TOKRightDlg::Empty{});
    }
    {
        QTemporaryDir folder;
        ui::TForm1 window(nullptr, folder.path().toStdString() + "/");
        expectRoundTrip(window);
    }
}

// The main window's layout as a stream carries the edit control's designed
// bounds; only a window that has been shown gives it the client area's,
// whose size depends on the window system's frame and menu bar.
TEST(LayoutStream, MainWindowCarriesTheDesignedEditControl)
{
    QTemporaryDir folder;
    ui::TForm1 window(nullptr, folder.path().toStdString() + "/");
    const std::string memo1 = str("TMemo") + str("Memo1") + str("Left") + bytes({0x02, 0x00}) +
                              str("Top") + bytes({0x02, 0x00});
    const std::string designed = memo1 + str("Width") + bytes({0x03, 0x87, 0x03}) + str("Height") +
                                 bytes({0x03, 0xDD, 0x01});
    std::string s = streamOf(window);
    EXPECT_NE(s.find(designed), std::string::npos) << stream::StreamDump(s).text();

    window.show();
    s = streamOf(window);
    EXPECT_EQ(s.find(designed), std::string::npos) << "the shown window's edit control fills its client area";
    EXPECT_EQ(window.Memo1->width(), window.clientWidth());
    EXPECT_EQ(window.Memo1->height(), window.clientHeight());
    window.hide();
}

namespace {

EditView& viewOf(TMemo& memo) { return *qobject_cast<EditView*>(memo.widget()); }

// Whether the viewport shows anything but its background.
bool showsInk(EditView& view)
{
    QImage image(view.viewport()->size(), QImage::Format_RGB32);
    view.viewport()->render(&image);
    const QRgb base = view.palette().color(QPalette::Base).rgb();
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) != base)
                return true;
        }
    }
    return false;
}

// The text of every line, "line 0" to "line N-1", each with its break.
std::string numberedLines(int count)
{
    std::string text;
    for (int i = 0; i < count; ++i)
        text += "line " + std::to_string(i) + "\r\n";
    return text;
}

} // namespace

// An edit control makes its viewport and scroll bars only when it shows with
// room or first needs them, so that a window read with thousands of them
// stays quick: each control that shows must then have every part. Memo1 and
// a yellow control with bounds and a vertical scroll bar among 3000 without
// are shown, then given text, scrolled and typed into; one of those without
// bounds is typed into. Catches a viewport made but left hidden or not made
// at the showing (the yellow control's place would show Memo1 through it), a
// scroll bar made but not laid out or not following the wheel, and a control
// that takes no keys.
TEST(LayoutStream, EditControlsReadAmongManyShowScrollAndTakeKeys)
{
    const std::string layout = ui::builtInLayoutStream("TFORM1").value();
    const std::size_t menu = layout.find(str("TMainMenu") + str("MainMenu1"));
    ASSERT_NE(menu, std::string::npos);
    const std::string& end = velmora::test::end;
    const std::string bare = str("TMemo") + str("") + end + end;
    const QColor yellow(255, 255, 0);
    const std::string placed = str("TMemo") + str("") + entry("Left", bytes({0x02, 10})) +
                               entry("Top", bytes({0x02, 10})) + entry("Width", bytes({0x03, 0x2C, 0x01})) +
                               entry("Height", bytes({0x02, 120})) + entry("Color", bytes({0x04}) + le32(0x00FFFF)) +
                               entry("ScrollBars", bytes({0x07}) + str("ssVertical")) + end + end;
    const std::string stream = layout.substr(0, menu) + repeated(bare, 1500) + placed + repeated(bare, 1500) +
                               layout.substr(menu);
    ui::TForm1 window(nullptr);
    MemorySource source(stream);
    stream::StreamReader(source).readRoot(window);

    std::vector<TMemo*> memos;
    for (TControl* control : window.controls()) {
        if (auto* memo = dynamic_cast<TMemo*>(control); memo && memo->name().empty())
            memos.push_back(memo);
    }
    ASSERT_EQ(memos.size(), 3001u);
    TMemo& among = *memos[1500];
    TMemo& bareMemo = *memos[10];
    ASSERT_EQ(among.width(), 300);
    ASSERT_EQ(bareMemo.width(), 0);
    window.show();
    QApplication::processEvents();

    struct Case {
        const char* what;
        TMemo* memo;
        QColor base;
    };
    const Case cases[] = {{"Memo1", window.Memo1, QColor(Qt::white)}, {"a placed memo among many", &among, yellow}};
    const QImage shown = window.widget()->grab().toImage();
    for (const Case& c : cases) {
        EditView& view = viewOf(*c.memo);
        const QPoint middle = view.mapTo(window.widget(), view.rect().center() + QPoint(view.width() / 4, 0));
        EXPECT_EQ(QColor(shown.pixel(middle)), c.base) << c.what;
        EXPECT_TRUE(view.verticalScrollBar()->isVisible()) << c.what;
        EXPECT_EQ(view.viewport()->geometry(), view.contentsRect().adjusted(0, 0, -view.verticalScrollBar()->width(), 0))
            << c.what;
    }
    for (const Case& c : cases) {
        EditView& view = viewOf(*c.memo);
        c.memo->setText(numberedLines(200));
        QApplication::processEvents();
        EXPECT_TRUE(showsInk(view)) << c.what;

        const QPoint at = view.viewport()->rect().center();
        QWheelEvent wheel(at, view.viewport()->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(view.viewport(), &wheel);
        EXPECT_GT(view.firstVisibleLine(), 0) << c.what;
        EXPECT_EQ(view.verticalScrollBar()->value(), view.firstVisibleLine()) << c.what;

        c.memo->select(0, 0);
        view.setFocus();
        QTest::keyClick(&view, Qt::Key_X);
        EXPECT_EQ(c.memo->text().substr(0, 7), "xline 0") << c.what;
    }

    // A control with no room has no viewport until it is used; it takes the
    // focus and keys all the same.
    EditView& unplaced = viewOf(bareMemo);
    unplaced.setFocus();
    QApplication::processEvents();
    EXPECT_TRUE(unplaced.hasFocus());
    QTest::keyClick(&unplaced, Qt::Key_Y);
    EXPECT_EQ(bareMemo.text(), "y");
    window.hide();
}
