/*
 * Streams a list of lines as one custom property. The property's functions call virtual methods,
 * so a derived class that keeps its lines elsewhere can override strings and setStrings alone and
 * still be read and written here.
 */
#include "platform/model/TStrings.h"

#include "platform/model/ClassInfo.h"
#include "platform/model/ClassRegistry.h"

namespace velmora::platform {

const ClassInfo& TStrings::staticClassInfo()
{
    static const ClassInfo info = [] {
        ClassInfo c;
        c.name = "TStrings";
        c.base = &persistentClassInfo();
        // The lines travel as one list of texts, written only when there is a line.
        c.customs = {{
            "Strings",
            [](const Persistent& o) { return static_cast<const TStrings&>(o).hasStrings(); },
            [](const Persistent& o, ValueWriter& w) { static_cast<const TStrings&>(o).writeStrings(w); },
            [](Persistent& o, ValueReader& r) { static_cast<TStrings&>(o).readStrings(r); },
        }};
        return c;
    }();
    return info;
}

const ClassInfo& TStrings::classInfo() const { return staticClassInfo(); }

void TStrings::writeStrings(ValueWriter& writer) const
{
    writer.writeListBegin();
    // strings() returns a copy and is evaluated once, so the loop walks a snapshot of the lines.
    for (const std::string& line : strings())
        writer.writeStringLine(line);
    writer.writeListEnd();
}

void TStrings::readStrings(ValueReader& reader)
{
    // Lines are gathered aside and handed over in one call after the end tag; if the reader throws
    // midway, the old lines remain.
    std::vector<std::string> lines;
    reader.readListBegin();
    while (!reader.atListEnd())
        lines.push_back(reader.readText());
    reader.readListEnd();
    setStrings(std::move(lines));
}

} // namespace velmora::platform
