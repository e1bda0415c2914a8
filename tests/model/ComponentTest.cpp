// Ownership, naming and field binding of components.

#include "platform/model/ClassInfo.h"
#include "platform/model/ClassRegistry.h"
#include "platform/model/Component.h"
#include "platform/model/ComponentError.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace velmora::platform;

namespace {

// A window-like owner declaring one field for a component named "Part".
class Holder : public Component {
public:
    Holder() : Component(nullptr) {}
    static const ClassInfo& staticClassInfo()
    {
        static const ClassInfo info = [] {
            ClassInfo c;
            c.name = "THolder";
            c.base = &Component::staticClassInfo();
            c.isComponent = true;
            c.fields = {field("Part", Component::staticClassInfo(), &Holder::Part)};
            return c;
        }();
        return info;
    }
    const ClassInfo& classInfo() const override { return staticClassInfo(); }
    Component* Part = nullptr;
};

} // namespace

// Names are identifiers, unique among the owner's components regardless of
// letter case; the owner's field follows the name.
TEST(ComponentNaming, ValidatesAndBindsTheOwnersField)
{
    Holder holder;
    auto* a = new Component(&holder);
    auto* b = new Component(&holder);
    a->setName("Part");
    EXPECT_EQ(holder.Part, a);
    EXPECT_THROW(b->setName("part"), ComponentError);
    try {
        b->setName("9lives");
        FAIL();
    } catch (const ComponentError& e) {
        EXPECT_STREQ(e.what(), "''9lives'' is not a valid component name");
    }
    try {
        b->setName("PART");
        FAIL();
    } catch (const ComponentError& e) {
        EXPECT_STREQ(e.what(), "A component named PART already exists");
    }
    a->setName("Other");
    EXPECT_EQ(holder.Part, nullptr) << "renaming clears the field of the old name";
    b->setName("Part");
    EXPECT_EQ(holder.Part, b);
    delete b;
    EXPECT_EQ(holder.Part, nullptr) << "a destroyed component leaves no dangling field";
}

// The owner finds its components by name, letter case ignored, through
// renames, removals and the index's growth: after each step every name
// finds its component and a removed or old name finds none.
TEST(ComponentNaming, FindsByNameThroughRenamesAndRemovals)
{
    Component owner;
    std::vector<Component*> parts;
    for (int i = 0; i < 300; ++i) {
        parts.push_back(new Component(&owner));
        parts.back()->setName("Part" + std::to_string(i));
    }
    for (int i = 0; i < 300; i += 3)
        parts[static_cast<std::size_t>(i)]->setName("Renamed" + std::to_string(i));
    for (int i = 1; i < 300; i += 3) {
        delete parts[static_cast<std::size_t>(i)];
        parts[static_cast<std::size_t>(i)] = nullptr;
    }
    // Names freed by a rename or a removal may be taken again.
    auto* again = new Component(&owner);
    again->setName("PART0");
    for (int i = 0; i < 300; ++i) {
        SCOPED_TRACE(i);
        Component* part = parts[static_cast<std::size_t>(i)];
        std::string number = std::to_string(i);
        if (i % 3 == 0) {
            EXPECT_EQ(owner.findComponent("renamed" + number), part);
            EXPECT_EQ(owner.findComponent("Part" + number), i == 0 ? again : nullptr);
        } else if (i % 3 == 1) {
            EXPECT_EQ(owner.findComponent("Part" + number), nullptr);
        } else {
            EXPECT_EQ(owner.findComponent("PART" + number), part);
        }
    }
    EXPECT_EQ(owner.findComponent(""), nullptr);
    EXPECT_EQ(owner.components().size(), 201u);
}

TEST(ComponentNaming, IdentifierRule)
{
    struct Case {
        const char* name;
        bool valid;
    } cases[] = {{"Memo1", true}, {"_x", true}, {"a_1", true}, {"1a", false}, {"a b", false},
                 {"é", false},    {"a-b", false}, {"", false}};
    for (const Case& c : cases)
        EXPECT_EQ(Component::isValidName(c.name), c.valid) << c.name;
}

// An owner destroys what it owns, last created first.
TEST(ComponentOwnership, OwnerDestroysItsComponentsInReverseOrder)
{
    static std::vector<int> order;
    struct Tracked : Component {
        Tracked(Component* owner, int id) : Component(owner), m_id(id) {}
        ~Tracked() override { order.push_back(m_id); }
        int m_id;
    };
    order.clear();
    {
        Component owner;
        new Tracked(&owner, 1);
        new Tracked(&owner, 2);
        auto* three = new Tracked(&owner, 3);
        EXPECT_EQ(owner.components().size(), 3u);
        delete three;
        EXPECT_EQ(owner.components().size(), 2u);
    }
    EXPECT_EQ(order, (std::vector<int>{3, 2, 1}));
}

// Registering a class registers its bases up to the persistent base.
TEST(ClassRegistry, RegistersBasesAndFindsByNameIgnoringCase)
{
    ClassRegistry::instance().registerClass(Holder::staticClassInfo());
    EXPECT_EQ(ClassRegistry::instance().find("tholder"), &Holder::staticClassInfo());
    EXPECT_EQ(ClassRegistry::instance().find("TCOMPONENT"), &Component::staticClassInfo());
    const ClassInfo* persistent = ClassRegistry::instance().find("TPersistent");
    ASSERT_NE(persistent, nullptr);
    EXPECT_FALSE(persistent->isComponent);
    EXPECT_EQ(ClassRegistry::instance().find("TButton"), nullptr);
}

// The design position packs left in the low half and top in the high half.
TEST(ComponentDesignPosition, PacksSixteenBitHalves)
{
    Component c;
    c.setDesignPosition(256, 88);
    EXPECT_EQ(c.designInfo(), (88u << 16) | 256u);
    EXPECT_EQ(c.designLeft(), 256);
    EXPECT_EQ(c.designTop(), 88);
    c.setDesignPosition(40000, 0);
    EXPECT_EQ(c.designLeft(), 40000);
}
