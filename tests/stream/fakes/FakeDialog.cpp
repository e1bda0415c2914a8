/*
 * Describes the test dialog to the stream engine through a class table that is built on the first
 * call and shared afterwards. The defaults of FilterIndex, Options and Separator repeat the
 * initial values in the header, so an untouched dialog writes none of them.
 */
#include "tests/stream/fakes/FakeDialog.h"

#include "platform/model/ClassInfo.h"
#include "platform/model/IdentTables.h"
#include "tests/stream/fakes/FakeWindow.h"

namespace velmora::fakes {

using namespace platform;

void FakeDialog::loaded()
{
    Component::loaded();
    noteLoaded(*this);
}

const ClassInfo& FakeDialog::staticClassInfo()
{
    static const ClassInfo info = [] {
        ClassInfo c;
        c.name = "TFakeDialog";
        c.base = &Component::staticClassInfo();
        c.isComponent = true;
        c.create = [](Component* owner) { return new FakeDialog(owner); };
        using D = FakeDialog;
        // name            kind / accessors                                         default           stored            identifiers
        c.properties = extendProperties(c.base, {
            row::integer(  "Color",        &D::color,       &D::setColor,       NoDefault,        Stored::always(), &colorIdents()),
            row::nested(   "CustomColors", &D::customColors),
            row::text(     "FileName",     &D::fileName,    &D::setFileName),
            row::integer(  "FilterIndex",  &D::filterIndex, &D::setFilterIndex, 1),
            row::set(      "Options",      findOptionType(), &D::options, &D::setOptions, setOf({frDown})),
            row::character("Separator",    &D::separator,   &D::setSeparator,   ','),
        });
        // The base's custom entries are taken over whole, which keeps Left and Top as halves of
        // the design position: 256, 88 writes both, while 0, 7 writes Top alone.
        c.customs = c.base->customs;
        return c;
    }();
    return info;
}

const ClassInfo& FakeDialog::classInfo() const { return staticClassInfo(); }

} // namespace velmora::fakes
