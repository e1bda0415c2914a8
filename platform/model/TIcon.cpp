/*
 * Holds an icon file image as raw bytes, checking only its length and its type word. The custom
 * "Data" property moves those bytes to and from a stream, and loading goes through the same check.
 */
#include "platform/model/TIcon.h"

#include "platform/model/ClassInfo.h"
#include "platform/model/ClassRegistry.h"

namespace velmora::platform {

void TIcon::loadFromData(std::string data)
{
    // Both checks come before the move, so a refused image leaves the old one in place and the
    // callback uncalled.
    if (data.size() < 4)
        throw InvalidImageError();
    // Low byte first: bytes 1, 0 give 1, while 0, 1 give 256 and are refused.
    unsigned type = static_cast<unsigned char>(data[2]) | (static_cast<unsigned char>(data[3]) << 8);
    if (type > 1)
        throw InvalidImageError();
    m_data = std::move(data);
    if (m_onChange)
        m_onChange();
}

void TIcon::clear()
{
    m_data.clear();
    if (m_onChange)
        m_onChange();
}

const ClassInfo& TIcon::staticClassInfo()
{
    static const ClassInfo info = [] {
        ClassInfo c;
        c.name = "TIcon";
        c.base = &persistentClassInfo();
        c.customs = {{
            "Data",
            [](const Persistent& o) { return !static_cast<const TIcon&>(o).empty(); },
            [](const Persistent& o, ValueWriter& w) { w.writeBlob(static_cast<const TIcon&>(o).data()); },
            [](Persistent& o, ValueReader& r) { static_cast<TIcon&>(o).loadFromData(r.readBlob()); },
        }};
        return c;
    }();
    return info;
}

const ClassInfo& TIcon::classInfo() const { return staticClassInfo(); }

} // namespace velmora::platform
