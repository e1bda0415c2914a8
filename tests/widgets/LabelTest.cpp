#include "platform/model/IdentTables.h"
#include "platform/widgets/TLabel.h"

#include <QLabel>

#include <gtest/gtest.h>

using namespace velmora::platform;

namespace {

QString shown(TLabel& label) { return qobject_cast<QLabel*>(label.widget())->text(); }

struct LabelCase {
    int charset;
    const char16_t* text;
};

// C7 E1 are alef and lam in the Arabic code page and C cedilla, a acute in
// the system one; the font's character set decides, also when it changes
// after the caption was set.
TEST(Label, DrawsTheCaptionThroughItsFontsCodePage)
{
    const LabelCase cases[] = {
        {charsets::ARABIC_CHARSET, u"\u0627\u0644"},
        {charsets::DEFAULT_CHARSET, u"\u00C7\u00E1"},
        {charsets::ANSI_CHARSET, u"\u00C7\u00E1"},
        {204, u"\u0417\u0431"}, // Russian
    };
    for (const LabelCase& c : cases) {
        TLabel label(nullptr);
        label.setCaption("\xC7\xE1");
        label.font().setCharset(c.charset);
        EXPECT_EQ(shown(label), QString::fromUtf16(c.text)) << c.charset;
        EXPECT_EQ(label.caption(), "\xC7\xE1");
    }
}

TEST(Label, AutoSizeLeavesTheSizeAlone)
{
    TLabel label(nullptr);
    label.setBounds(152, 8, 82, 29);
    label.setCaption("a much longer caption than the label is wide");
    label.setAutoSize(true);
    EXPECT_EQ(label.width(), 82);
    EXPECT_EQ(label.height(), 29);
}

} // namespace
