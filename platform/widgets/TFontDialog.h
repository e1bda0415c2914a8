#pragma once

#include "platform/model/Component.h"
#include "platform/model/Enumerations.h"
#include "platform/model/TFont.h"

namespace velmora::platform {

// The modal font dialog. OK stores the chosen name, height, style and colour
// in Font (its character set stays); Cancel leaves Font as it was. The
// effects (strike-out, underline, colour) show while Options holds
// fdEffects.
class TFontDialog : public Component {
public:
    explicit TFontDialog(Component* owner) : Component(owner) {}

    static const ClassInfo& staticClassInfo();
    const ClassInfo& classInfo() const override;

    TFont& font() { return m_font; }
    const TFont& font() const { return m_font; }
    SetMask options() const { return m_options; }
    void setOptions(SetMask options) { m_options = options; }

    // Runs the dialog; true when the person answered OK.
    bool execute();

private:
    TFont m_font;
    SetMask m_options = setOf({fdEffects});
};

} // namespace velmora::platform
