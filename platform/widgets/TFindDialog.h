#pragma once

#include "platform/model/Component.h"
#include "platform/model/Enumerations.h"

#include <string>

class QWidget;

namespace velmora::platform {

class FindReplaceWindow;

// The modeless find dialog. The component holds the search text (at most
// 255 characters), the options and the window's last position. Opening it
// shows the component's text and options; pressing one of its buttons
// stores what is typed back and rebuilds the options from the window (the
// direction, match case, whole word, and the button pressed). The buttons
// do nothing else. The first opening centres the window horizontally on
// the screen of the active window, its top a third of the way down the
// room left above and below it; later openings put it where it was closed.
class TFindDialog : public Component {
public:
    explicit TFindDialog(Component* owner);
    ~TFindDialog() override;

    static const ClassInfo& staticClassInfo();
    const ClassInfo& classInfo() const override;

    const std::string& findText() const { return m_findText; }
    void setFindText(const std::string& text);
    SetMask options() const { return m_options; }
    void setOptions(SetMask options) { m_options = options; }

    // Opens the window, or brings it to the front when it is open already
    // (then it keeps what it shows). Returns at once.
    bool execute();
    // Hides the window, as its Cancel button does.
    void closeDialog();
    bool isOpen() const;
    // The window once it was opened, else null.
    QWidget* dialogWindow() const;

protected:
    enum class Kind { Find, Replace };
    TFindDialog(Component* owner, Kind kind);

    const std::string& storedReplaceText() const { return m_replaceText; }
    void storeReplaceText(const std::string& text);

private:
    class QtSide;
    void createWindow();
    void placeWindow();
    // Stores the window's texts and rebuilds the options; `action` is the
    // flag of the button pressed.
    void buttonPressed(FindOption action);

    Kind m_kind;
    QtSide* m_qt;
    std::string m_findText;
    std::string m_replaceText;
    SetMask m_options = setOf({frDown});
    bool m_placed = false;
    int m_windowLeft = 0;
    int m_windowTop = 0;
};

} // namespace velmora::platform
