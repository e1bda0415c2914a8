// How property tables extend their base: positions continue the base's
// numbering, and a property declared again keeps its base position.

#include "platform/model/ClassInfo.h"
#include "platform/model/Component.h"
#include "platform/model/IdentTables.h"
#include "platform/model/TFont.h"

#include <gtest/gtest.h>

using namespace velmora::platform;

namespace {

// Reduces a table to its names in table order, so one comparison checks the row count, the order
// and the spelling together.
std::vector<std::string> names(const std::vector<PropertyInfo>& table)
{
    std::vector<std::string> out;
    for (const PropertyInfo& p : table)
        out.push_back(p.name);
    return out;
}

// Gives the rows a getter and setter to bind; the rows can share one pair because the test reads
// only names and defaults.
struct Sample : Component {
    int a() const { return m_a; }
    void setA(int v) { m_a = v; }
    int m_a = 0;
};

} // namespace

TEST(PropertyTable, RedeclaredPropertyKeepsItsBasePosition)
{
    ClassInfo base;
    base.properties = {row::integer("Left", &Sample::a, &Sample::setA, NoDefault),
                       row::integer("Top", &Sample::a, &Sample::setA, NoDefault)};
    // "top" matches the base's "Top" despite its case, so it replaces index 1 with its own
    // spelling and default 7. "Zed", though listed first, is new and goes after the base rows, at
    // index 2.
    auto table = extendProperties(&base, {row::integer("Zed", &Sample::a, &Sample::setA, 0),
                                          row::integer("top", &Sample::a, &Sample::setA, 7)});
    EXPECT_EQ(names(table), (std::vector<std::string>{"Left", "top", "Zed"}));
    EXPECT_EQ(table[1].defaultValue, 7);
}

TEST(PropertyTable, ComponentPublishesNameNeverStoredAndTag)
{
    const auto& table = Component::staticClassInfo().properties;
    // Stops the test on a mismatch, since the checks below index rows 0 and 1.
    ASSERT_EQ(names(table), (std::vector<std::string>{"Name", "Tag"}));
    Component c;
    c.setName("x");
    // Holds even though the component has just been given a name.
    EXPECT_FALSE(table[0].stored(c));
    EXPECT_EQ(table[1].defaultValue, 0);
}

TEST(PropertyTable, FontWritesEveryPropertyWithoutDefaults)
{
    const auto& table = TFont::staticClassInfo().properties;
    EXPECT_EQ(names(table), (std::vector<std::string>{"Charset", "Color", "Height", "Name", "Style"}));
    // An absent default is distinct from a default of 0, which Tag has.
    for (const PropertyInfo& p : table)
        EXPECT_FALSE(p.defaultValue.has_value()) << p.name;
    // Compares addresses: the row must point at the shared table itself, not at an equal copy.
    EXPECT_EQ(table[0].idents, &charsetIdents());
    EXPECT_EQ(table[1].idents, &colorIdents());
}

// The identifier tables: sizes, first-row lookups, names ignoring case.
TEST(IdentTables, LookupsByValueAndName)
{
    EXPECT_EQ(colorIdents().rows.size(), 52u);
    EXPECT_EQ(charsetIdents().rows.size(), 18u);
    EXPECT_EQ(cursorIdents().rows.size(), 22u);
    EXPECT_EQ(colorIdents().nameOf(colors::clBtnFace), "clBtnFace");
    EXPECT_EQ(colorIdents().nameOf(12345), std::nullopt);
    EXPECT_EQ(colorIdents().valueOf("CLWINDOWTEXT"), colors::clWindowText);
    EXPECT_EQ(colorIdents().nameOf(0x1FFFFFFF), "clNone");
    EXPECT_EQ(charsetIdents().nameOf(178), "ARABIC_CHARSET");
    EXPECT_EQ(cursorIdents().nameOf(-22), "crSizeAll");
    // Two names share -22: "crSize" is accepted when looking up a value, but nameOf gives
    // "crSizeAll".
    EXPECT_EQ(cursorIdents().valueOf("crSize"), -22);
}
