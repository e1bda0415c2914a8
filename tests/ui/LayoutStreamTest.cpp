// The built-in layouts as component streams: the go-to-line window's bytes,
// and every window read back into an empty one of its class.

#include "platform/io/MemorySink.h"
#include "platform/io/MemorySource.h"
#include "platform/model/ClassInfo.h"
#include "platform/widgets/TMemo.h"
#include "stream/StreamDump.h"
#include "stream/StreamReader.h"
#include "stream/StreamWriter.h"
#include "tests/support/StreamBytes.h"
#include "ui/TForm1.h"
#include "ui/TOKBottomDlg.h"
#include "ui/TOKRightDlg.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace velmora;
using namespace velmora::platform;
using velmora::test::bytes;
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
