#pragma once

#include "platform/model/Component.h"
#include "platform/model/TStrings.h"

#include <cstdint>

namespace velmora::platform {

// The modal colour dialog. CustomColors holds lines "ColorA=BBGGRR" to
// "ColorP=...", one per custom colour slot, in hexadecimal colour values;
// FFFFFFFF marks an unused slot.
class TColorDialog : public Component {
public:
    explicit TColorDialog(Component* owner) : Component(owner) {}

    static const ClassInfo& staticClassInfo();
    const ClassInfo& classInfo() const override;

    std::int32_t color() const { return m_color; }
    void setColor(std::int32_t color) { m_color = color; }
    TStrings& customColors() { return m_customColors; }

    // Runs the dialog; after OK, Color holds the chosen colour and the custom
    // colours the person changed are stored back.
    bool execute();

private:
    std::int32_t m_color = 0;
    TStrings m_customColors;
};

} // namespace velmora::platform
