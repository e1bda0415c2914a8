#pragma once

#include "platform/model/Events.h"
#include "platform/widgets/TControl.h"

#include <string>

namespace velmora::platform {

// A caption drawn on its window. The caption's bytes are read through the
// code page of the font's character set, so a label with an Arabic font
// shows Windows-1256 bytes as Arabic letters. AutoSize is kept and stored
// but never changes the label's size.
class TLabel : public TControl {
public:
    explicit TLabel(Component* owner);
    ~TLabel() override;

    static const ClassInfo& staticClassInfo();
    const ClassInfo& classInfo() const override;

    bool autoSize() const { return m_autoSize; }
    void setAutoSize(bool autoSize)
    {
        m_autoSize = autoSize;
        applyBounds();
    }
    const std::string& caption() const { return m_caption; }
    void setCaption(const std::string& caption);
    bool wordWrap() const { return m_wordWrap; }
    void setWordWrap(bool wrap);

    EventBinding onClick;

protected:
    void applyFont() override;
    void applyBounds() override;

private:
    class QtSide;
    void applyCaption();

    QtSide* m_qt;
    bool m_autoSize = true;
    std::string m_caption;
    bool m_wordWrap = false;
};

} // namespace velmora::platform
