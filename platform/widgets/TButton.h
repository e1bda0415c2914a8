#pragma once

#include "platform/model/Events.h"
#include "platform/widgets/DialogButton.h"
#include "platform/widgets/TWinControl.h"

#include <string>

namespace velmora::platform {

// A push button. Enter and Escape are the window's business: it presses the
// default or cancel button through this class, never Qt's own default
// button logic.
class TButton : public TWinControl, public DialogButton {
public:
    explicit TButton(Component* owner);
    ~TButton() override;

    static const ClassInfo& staticClassInfo();
    const ClassInfo& classInfo() const override;

    void setCancel(bool cancel) { m_cancel = cancel; }
    const std::string& caption() const { return m_caption; }
    void setCaption(const std::string& caption);
    void setDefault(bool isDefault);
    // Kept and stored; a window shown modelessly gives it no effect.
    int modalResult() const { return m_modalResult; }
    void setModalResult(int result) { m_modalResult = result; }

    // DialogButton; isDefault and isCancel are also the Default and Cancel
    // properties.
    bool isDefault() const override { return m_default; }
    bool isCancel() const override { return m_cancel; }
    bool canPress() const override;
    QWidget* buttonWidget() const override { return widget(); }
    // Runs OnClick, a failure going to the default error box.
    void click() override;

    EventBinding onClick;

private:
    class QtSide;
    QtSide* m_qt;
    bool m_cancel = false;
    std::string m_caption;
    bool m_default = false;
    int m_modalResult = 0;
};

} // namespace velmora::platform
