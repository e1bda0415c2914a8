#pragma once

class QWidget;

namespace velmora::platform {

// A push button as the window's Enter and Escape keys see it: Enter presses
// the focused button or the default one, Escape the cancel one.
class DialogButton {
public:
    virtual ~DialogButton() = default;
    virtual bool isDefault() const = 0;
    virtual bool isCancel() const = 0;
    virtual bool canPress() const = 0;
    virtual QWidget* buttonWidget() const = 0;
    virtual void click() = 0;
};

} // namespace velmora::platform
