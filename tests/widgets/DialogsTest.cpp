#include "platform/model/IdentTables.h"
#include "platform/widgets/qt/FontChooser.h"
#include "platform/widgets/TFontDialog.h"
#include "platform/widgets/TPageSetupDialog.h"
#include "platform/widgets/TPrintDialog.h"

#include "tests/support/ModalDriver.h"

#include <QCheckBox>
#include <QComboBox>
#include <QListWidget>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>

#include <gtest/gtest.h>

using namespace velmora::platform;
using velmora::test::driveModal;

namespace {

TFont layoutFont()
{
    TFont font;
    font.setName("Arial");
    font.setHeight(-19);
    font.setCharset(charsets::ARABIC_CHARSET);
    font.setColor(colors::clWindowText);
    font.setStyle(0);
    return font;
}

template <class W>
W* part(QWidget& dialog, const char* name)
{
    W* w = dialog.findChild<W*>(QLatin1String(name));
    EXPECT_NE(w, nullptr) << name;
    return w;
}

// OK stores the choice as a pixel height, the style bits and a basic
// colour; what was not touched keeps its value: the family name (the
// machine may lack it) and the character set.
TEST(FontDialog, OkStoresTheChoiceAndKeepsWhatWasNotTouched)
{
    TFontDialog dialog(nullptr);
    dialog.font() = layoutFont();
    bool ok = false;
    ASSERT_TRUE(driveModal<FontChooser>([&] { ok = dialog.execute(); }, [](FontChooser& d) {
        EXPECT_EQ(part<QSpinBox>(d, "size")->value(), 19);
        part<QSpinBox>(d, "size")->setValue(30);
        part<QListWidget>(d, "style")->setCurrentRow(1); // Gras
        part<QCheckBox>(d, "underline")->setChecked(true);
        auto* color = part<QComboBox>(d, "color");
        color->setCurrentIndex(color->findText(QStringLiteral("Rouge")));
        d.accept();
    }));
    ASSERT_TRUE(ok);
    const TFont& f = dialog.font();
    EXPECT_EQ(f.name(), "Arial");
    EXPECT_EQ(f.height(), -30);
    EXPECT_EQ(f.style(), setOf({fsBold, fsUnderline}));
    EXPECT_EQ(f.color(), 0x0000FF);
    EXPECT_EQ(f.charset(), charsets::ARABIC_CHARSET);
}

TEST(FontDialog, OkUntouchedKeepsTheFontCancelChangesNothing)
{
    for (bool accept : {true, false}) {
        TFontDialog dialog(nullptr);
        dialog.font() = layoutFont();
        bool ok = !accept;
        ASSERT_TRUE(driveModal<FontChooser>([&] { ok = dialog.execute(); }, [&](FontChooser& d) {
            if (!accept)
                part<QSpinBox>(d, "size")->setValue(40);
            accept ? d.accept() : d.reject();
        }));
        EXPECT_EQ(ok, accept);
        EXPECT_TRUE(dialog.font() == layoutFont()) << accept;
    }
}

// The effects are offered only with fdEffects in the options.
TEST(FontDialog, EffectsFollowTheOptions)
{
    for (SetMask options : {setOf({fdEffects}), SetMask{0}}) {
        TFontDialog dialog(nullptr);
        dialog.setOptions(options);
        ASSERT_TRUE(driveModal<FontChooser>([&] { dialog.execute(); }, [&](FontChooser& d) {
            EXPECT_EQ(part<QCheckBox>(d, "underline")->isVisibleTo(&d), options != 0);
            d.reject();
        }));
    }
}

// Accepting the page setup unchanged gives back the same page: A4 with
// 25 mm margins, in hundredths of a millimetre, portrait and landscape.
TEST(PageSetupDialog, OkKeepsAnUnchangedPage)
{
    for (bool landscape : {false, true}) {
        TPageSetupDialog pg(nullptr);
        pg.setPageWidth(landscape ? 29700 : 21000);
        pg.setPageHeight(landscape ? 21000 : 29700);
        pg.setMarginLeft(2500);
        pg.setMarginTop(2000);
        pg.setMarginRight(1500);
        pg.setMarginBottom(1000);
        bool ok = false;
        ASSERT_TRUE(driveModal<QPageSetupDialog>([&] { ok = pg.execute(); }, [](QPageSetupDialog& d) { d.accept(); }));
        ASSERT_TRUE(ok);
        EXPECT_EQ(pg.pageWidth(), landscape ? 29700 : 21000);
        EXPECT_EQ(pg.pageHeight(), landscape ? 21000 : 29700);
        EXPECT_EQ(pg.marginLeft(), 2500);
        EXPECT_EQ(pg.marginTop(), 2000);
        EXPECT_EQ(pg.marginRight(), 1500);
        EXPECT_EQ(pg.marginBottom(), 1000);
    }
}

// With the print-to-file choice not offered (empty options), the flag
// keeps its value; copies come back as they went.
TEST(PrintDialog, OkKeepsCopiesAndAHiddenPrintToFile)
{
    TPrintDialog print(nullptr);
    print.setCopies(3);
    print.setPrintToFile(true);
    bool ok = false;
    ASSERT_TRUE(driveModal<QPrintDialog>([&] { ok = print.execute(); }, [](QPrintDialog& d) { d.accept(); }));
    ASSERT_TRUE(ok);
    EXPECT_EQ(print.copies(), 3);
    EXPECT_TRUE(print.printToFile());
}

// Whether a person can reach and use W in DIALOG: shown (on whichever tab
// page) and enabled.
bool offered(const QWidget& w, const QWidget& dialog)
{
    for (const QWidget* p = &w; p && p != &dialog; p = p->parentWidget()) {
        bool tabPage = qobject_cast<const QStackedWidget*>(p->parentWidget()) != nullptr;
        if (p->isHidden() && !tabPage)
            return false;
    }
    return w.isEnabledTo(&dialog);
}

// Only copies and collation are choices: page ranges, a selection, the
// current page and odd or even pages are unavailable, so no control that
// chooses them may be usable.
TEST(PrintDialog, OffersNoPageRanges)
{
    TPrintDialog print(nullptr);
    QStringList usable;
    ASSERT_TRUE(driveModal<QPrintDialog>([&] { print.execute(); }, [&](QPrintDialog& d) {
        // The options lie folded under a button until the person opens them.
        for (QPushButton* b : d.findChildren<QPushButton*>()) {
            if (b->text().contains(QLatin1String("Options")))
                b->click();
        }
        for (QWidget* w : d.findChildren<QWidget*>()) {
            const QString name = w->objectName();
            bool rangeControl = name == QLatin1String("printRange") || name == QLatin1String("printSelection") ||
                                name == QLatin1String("printCurrentPage") || name == QLatin1String("pageSetCombo") ||
                                name == QLatin1String("pagesRadioButton") || name == QLatin1String("pagesLineEdit") ||
                                name == QLatin1String("from") || name == QLatin1String("to");
            if (rangeControl && offered(*w, d))
                usable << name;
        }
        d.reject();
    }));
    EXPECT_TRUE(usable.isEmpty()) << usable.join(QLatin1String(", ")).toStdString();
}

} // namespace
