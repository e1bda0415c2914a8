#pragma once

#include "platform/model/Events.h"
#include "platform/widgets/TWinControl.h"

#include <cstdint>
#include <string>

namespace velmora::platform {

// A one-line edit field holding single-byte text: a character typed or
// pasted that the system code page lacks enters as '?'.
class TEdit : public TWinControl {
public:
    explicit TEdit(Component* owner);
    ~TEdit() override;

    static const ClassInfo& staticClassInfo();
    const ClassInfo& classInfo() const override;

    std::string text() const;
    void setText(const std::string& text);
    std::int32_t color() const { return m_color; }
    void setColor(std::int32_t color);
    // 0: no limit of its own.
    int maxLength() const { return m_maxLength; }
    void setMaxLength(int length);
    bool readOnly() const { return m_readOnly; }
    void setReadOnly(bool readOnly);

    EventBinding onChange;

protected:
    void applyFont() override;

private:
    class QtSide;
    void applyColors();

    QtSide* m_qt;
    std::int32_t m_color;
    int m_maxLength = 0;
    bool m_readOnly = false;
};

} // namespace velmora::platform
