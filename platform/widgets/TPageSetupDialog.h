#pragma once

#include "platform/model/Component.h"
#include "platform/model/Enumerations.h"

namespace velmora::platform {

// The modal page-setup dialog. Sizes and margins are in hundredths of a
// millimetre; a page wider than high is a landscape page. OK stores the
// paper size and margins here and makes the printer and paper the
// program's current ones. Options are kept and stored only.
class TPageSetupDialog : public Component {
public:
    explicit TPageSetupDialog(Component* owner) : Component(owner) {}

    static const ClassInfo& staticClassInfo();
    const ClassInfo& classInfo() const override;

    int minMarginLeft() const { return m_minMarginLeft; }
    void setMinMarginLeft(int value) { m_minMarginLeft = value; }
    int minMarginTop() const { return m_minMarginTop; }
    void setMinMarginTop(int value) { m_minMarginTop = value; }
    int minMarginRight() const { return m_minMarginRight; }
    void setMinMarginRight(int value) { m_minMarginRight = value; }
    int minMarginBottom() const { return m_minMarginBottom; }
    void setMinMarginBottom(int value) { m_minMarginBottom = value; }
    int marginLeft() const { return m_marginLeft; }
    void setMarginLeft(int value) { m_marginLeft = value; }
    int marginTop() const { return m_marginTop; }
    void setMarginTop(int value) { m_marginTop = value; }
    int marginRight() const { return m_marginRight; }
    void setMarginRight(int value) { m_marginRight = value; }
    int marginBottom() const { return m_marginBottom; }
    void setMarginBottom(int value) { m_marginBottom = value; }
    int pageWidth() const { return m_pageWidth; }
    void setPageWidth(int value) { m_pageWidth = value; }
    int pageHeight() const { return m_pageHeight; }
    void setPageHeight(int value) { m_pageHeight = value; }
    SetMask options() const { return m_options; }
    void setOptions(SetMask options) { m_options = options; }

    // Runs the dialog; true when the person answered OK.
    bool execute();

private:
    int m_minMarginLeft = 0;
    int m_minMarginTop = 0;
    int m_minMarginRight = 0;
    int m_minMarginBottom = 0;
    int m_marginLeft = 0;
    int m_marginTop = 0;
    int m_marginRight = 0;
    int m_marginBottom = 0;
    int m_pageWidth = 0;
    int m_pageHeight = 0;
    SetMask m_options = 0;
};

// The members of the page-setup dialog's Options.
const EnumType& pageSetupOptionType();

} // namespace velmora::platform
