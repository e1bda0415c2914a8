/*
 * Holds the property tables that the component classes publish against a second list written out
 * by hand. tables() builds one ClassTable per class from shared row lists, and the first three
 * tests each walk a fresh copy of it: names, order and defaults first, then access to the rows,
 * then the creators. The last test needs no table and asks live objects whether their font is to
 * be stored. A row added to a class, moved or given another default must be changed in tables()
 * too, or the first test fails.
 */
#include "platform/model/ClassInfo.h"
#include "platform/model/IdentTables.h"
#include "platform/widgets/TButton.h"
#include "platform/widgets/TColorDialog.h"
#include "platform/widgets/TEdit.h"
#include "platform/widgets/TFindDialog.h"
#include "platform/widgets/TFontDialog.h"
#include "platform/widgets/TLabel.h"
#include "platform/widgets/TMemo.h"
#include "platform/widgets/TOpenDialog.h"
#include "platform/widgets/TPageSetupDialog.h"
#include "platform/widgets/TPrintDialog.h"
#include "platform/widgets/TReplaceDialog.h"
#include "platform/widgets/TSaveDialog.h"
#include "platform/widgets/TTimer.h"
#include "platform/widgets/TXPManifest.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

using namespace velmora::platform;

namespace {

// One row as the stream sees it: the name, and for ordinal kinds the
// declared default (none: always written).
struct Row {
    std::string name;
    std::optional<std::int64_t> defaultValue;
};

// Not the same as a default of 0: {"Tag", 0} expects a declared zero, {"Name", none} expects no
// declared default, and the comparison of the optionals tells the two apart.
constexpr std::optional<std::int64_t> none = std::nullopt;

// What one class must publish. The rows are the full list, inherited ones included, while customs
// holds the names of the entries kept apart in ClassInfo::customs. info and base refer to the
// static class descriptions, so a table owns only its expectations.
struct ClassTable {
    const ClassInfo& info;
    const char* className;
    const ClassInfo* base;
    std::vector<Row> rows;
    std::vector<std::string> customs;
};

// The writing order and defaults of every class here: a row out of place,
// a wrong default or a missing design position changes the bytes of every
// stream the program writes.
std::vector<ClassTable> tables()
{
    // Both helpers below start from these two rows, so they lead every table.
    const std::vector<Row> component{{"Name", none}, {"Tag", 0}};
    // Puts the four bounds between the common rows and the class's own. TLabel passes 8 rows and
    // ends up with 2 + 4 + 8 = 14, AutoSize standing at index 6.
    auto control = [&](std::vector<Row> own) {
        std::vector<Row> rows = component;
        for (const char* bound : {"Left", "Top", "Width", "Height"})
            rows.push_back({bound, none});
        rows.insert(rows.end(), own.begin(), own.end());
        return rows;
    };
    // For classes without bounds among their rows: TTimer gets 2 + 3 = 5 rows, and TXPManifest,
    // with none of its own, just Name and Tag.
    auto plain = [&](std::vector<Row> own) {
        std::vector<Row> rows = component;
        rows.insert(rows.end(), own.begin(), own.end());
        return rows;
    };
    // Expected of the TWinControl descendants; TLabel, which comes from TControl, lists IsControl
    // alone.
    const std::vector<std::string> windowed{"IsControl", "DesignSize"};
    // Here Left and Top are custom entries and not rows, unlike in a control, where they are
    // ordinary properties.
    const std::vector<std::string> designPosition{"Left", "Top"};
    const std::vector<Row> findRows{{"FindText", none}, {"Options", setOf({frDown})}};
    // The find rows are repeated in front of ReplaceText because a derived class's table carries
    // its inherited rows itself; naming TFindDialog as base does not stand in for them.
    std::vector<Row> replaceRows = findRows;
    replaceRows.push_back({"ReplaceText", none});
    const std::vector<Row> fileRows{{"DefaultExt", none}, {"FileName", none},   {"Filter", none},
                                    {"FilterIndex", 1},   {"InitialDir", none}, {"Title", none}};
    // FileEditStyle has to follow Left and Top, since the customs are compared in order as well.
    std::vector<std::string> fileCustoms = designPosition;
    fileCustoms.push_back("FileEditStyle");
    return {
        {TMemo::staticClassInfo(), "TMemo", &TWinControl::staticClassInfo(),
         control({{"Align", alNone},
                  {"BiDiMode", none},
                  {"Color", colors::clWindow},
                  {"Enabled", 1},
                  {"Font", none},
                  {"ImeName", none},
                  {"Lines", none},
                  {"MaxLength", 0},
                  {"ParentBiDiMode", 1},
                  {"ParentFont", 1},
                  {"ParentShowHint", 1},
                  {"ReadOnly", 0},
                  {"ScrollBars", ssNone},
                  {"ShowHint", none},
                  {"TabOrder", none},
                  {"Visible", 1},
                  {"WantReturns", 1},
                  {"WantTabs", 0},
                  {"WordWrap", 1},
                  {"OnChange", none},
                  {"OnDragDrop", none}}),
         windowed},
        {TLabel::staticClassInfo(), "TLabel", &TControl::staticClassInfo(),
         control({{"AutoSize", 1},
                  {"Caption", none},
                  {"Enabled", 1},
                  {"Font", none},
                  {"ParentFont", 1},
                  {"Visible", 1},
                  {"WordWrap", 0},
                  {"OnClick", none}}),
         {"IsControl"}},
        {TEdit::staticClassInfo(), "TEdit", &TWinControl::staticClassInfo(),
         control({{"Color", colors::clWindow},
                  {"Enabled", 1},
                  {"Font", none},
                  {"MaxLength", 0},
                  {"ParentFont", 1},
                  {"ReadOnly", 0},
                  {"TabOrder", none},
                  {"Text", none},
                  {"Visible", 1},
                  {"OnChange", none}}),
         windowed},
        {TButton::staticClassInfo(), "TButton", &TWinControl::staticClassInfo(),
         control({{"Cancel", 0},
                  {"Caption", none},
                  {"Default", 0},
                  {"Enabled", 1},
                  {"Font", none},
                  {"ModalResult", 0},
                  {"ParentFont", 1},
                  {"TabOrder", none},
                  {"Visible", 1},
                  {"OnClick", none}}),
         windowed},
        {TTimer::staticClassInfo(), "TTimer", &Component::staticClassInfo(),
         plain({{"Enabled", 1}, {"Interval", 1000}, {"OnTimer", none}}), designPosition},
        {TXPManifest::staticClassInfo(), "TXPManifest", &Component::staticClassInfo(), plain({}), designPosition},
        {TOpenDialog::staticClassInfo(), "TOpenDialog", &Component::staticClassInfo(), plain(fileRows), fileCustoms},
        {TSaveDialog::staticClassInfo(), "TSaveDialog", &TOpenDialog::staticClassInfo(), plain(fileRows),
         fileCustoms},
        {TColorDialog::staticClassInfo(), "TColorDialog", &Component::staticClassInfo(),
         plain({{"Color", none}, {"CustomColors", none}}), designPosition},
        {TFontDialog::staticClassInfo(), "TFontDialog", &Component::staticClassInfo(),
         plain({{"Font", none}, {"Options", setOf({fdEffects})}}), designPosition},
        {TPrintDialog::staticClassInfo(), "TPrintDialog", &Component::staticClassInfo(),
         plain({{"Collate", 0},
                {"Copies", none},
                {"FromPage", 0},
                {"MaxPage", 0},
                {"MinPage", 0},
                {"Options", 0},
                {"PrintRange", prAllPages},
                {"PrintToFile", 0},
                {"ToPage", 0}}),
         designPosition},
        {TPageSetupDialog::staticClassInfo(), "TPageSetupDialog", &Component::staticClassInfo(),
         plain({{"MinMarginLeft", none},
                {"MinMarginTop", none},
                {"MinMarginRight", none},
                {"MinMarginBottom", none},
                {"MarginLeft", none},
                {"MarginTop", none},
                {"MarginRight", none},
                {"MarginBottom", none},
                {"PageWidth", none},
                {"PageHeight", none},
                {"Options", 0}}),
         designPosition},
        {TFindDialog::staticClassInfo(), "TFindDialog", &Component::staticClassInfo(), plain(findRows),
         designPosition},
        {TReplaceDialog::staticClassInfo(), "TReplaceDialog", &TFindDialog::staticClassInfo(), plain(replaceRows),
         designPosition},
    };
}

TEST(PropertyTables, NamesInWritingOrderWithTheirDefaults)
{
    for (const ClassTable& t : tables()) {
        SCOPED_TRACE(t.className);
        EXPECT_EQ(t.info.name, t.className);
        // Compared by address, so the base must be the very static description, not an equal one.
        EXPECT_EQ(t.info.base, t.base);
        EXPECT_TRUE(t.info.isComponent);
        std::vector<std::string> names;
        for (const PropertyInfo& p : t.info.properties)
            names.push_back(p.name);
        std::vector<std::string> expected;
        for (const Row& r : t.rows)
            expected.push_back(r.name);
        // Stops the test on a mismatch, because the loop below uses one index for both lists and
        // needs them to be equally long. Classes later in the list are then not looked at in that
        // run.
        ASSERT_EQ(names, expected);
        for (std::size_t i = 0; i < t.rows.size(); ++i)
            EXPECT_EQ(t.info.properties[i].defaultValue, t.rows[i].defaultValue) << t.rows[i].name;
        std::vector<std::string> customs;
        for (const CustomProperty& c : t.info.customs)
            customs.push_back(c.name);
        EXPECT_EQ(customs, t.customs);
    }
}

// Every row the stream writes must also be readable back: a row without a
// write access is silently skipped by the writer.
TEST(PropertyTables, EveryRowCanBeReadAndWritten)
{
    for (const ClassTable& t : tables()) {
        for (const PropertyInfo& p : t.info.properties) {
            // The Name row is exempt from the rule; all other rows need both accesses.
            if (p.name == "Name")
                continue;
            EXPECT_TRUE(p.readable() && p.writable()) << t.className << "." << p.name;
        }
    }
}

// A stream creates each class by name: the creator must make an object of
// that very class, which then reports it.
TEST(PropertyTables, CreateMakesTheClassItself)
{
    for (const ClassTable& t : tables()) {
        // Must hold before the next line calls the creator, hence an assertion that ends the test.
        ASSERT_TRUE(t.info.create) << t.className;
        std::unique_ptr<Component> made(t.info.create(nullptr));
        // Identity of the description is what counts: a TSaveDialog creator that made a
        // TOpenDialog would report the base's description and fail here.
        EXPECT_EQ(&made->classInfo(), &t.info) << t.className;
    }
}

// One setting of ParentFont and the answer expected for it; what only labels a failure.
struct StoredCase {
    const char* what;
    bool parentFont;
    bool stored;
};

// A control's font is written only when it is its own; the font dialog's
// always.
TEST(PropertyTables, FontIsStoredWhenNotTakenFromTheParent)
{
    for (StoredCase c : {StoredCase{"from parent", true, false}, StoredCase{"own", false, true}}) {
        // A new memo for each case, so that no font state carries over from the one before.
        TMemo memo(nullptr);
        memo.setParentFont(c.parentFont);
        EXPECT_EQ(TMemo::staticClassInfo().findProperty("Font")->stored(memo), c.stored) << c.what;
    }
    // Its table has no ParentFont row, so there is no setting to vary: a dialog fresh from
    // construction must already answer true.
    TFontDialog fd(nullptr);
    EXPECT_TRUE(TFontDialog::staticClassInfo().findProperty("Font")->stored(fd));
}

} // namespace
