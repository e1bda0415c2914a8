#pragma once

#include "platform/widgets/TControl.h"

#include <vector>

namespace velmora::platform {

// A control that holds other controls and can take the keyboard focus.
// Its controls are kept in stacking order; aligned controls are laid out in
// its client area whenever it changes size.
class TWinControl : public TControl {
public:
    explicit TWinControl(Component* owner);
    ~TWinControl() override;

    static const ClassInfo& staticClassInfo();
    const ClassInfo& classInfo() const override;

    int tabOrder() const { return m_tabOrder; }
    void setTabOrder(int order);

    const std::vector<TControl*>& controls() const { return m_controls; }
    void insertControl(TControl* control);
    void removeControl(TControl* control);
    void setChildOrder(Component* child, int order) override;

    // The widget that holds the child controls' widgets.
    virtual QWidget* clientWidget() const;
    virtual int clientWidth() const;
    virtual int clientHeight() const;

    // Lays out the aligned controls in the client area, once there is one;
    // alignControl lays out one of them, as a control that joins or ends
    // its loading needs (the others keep their places).
    void realign();
    void alignControl(TControl* control);
    virtual bool alignsControls() const { return true; }
    // Whether controls may be placed inside it; one that shows its own
    // content all over (an edit control) holds none.
    virtual bool holdsControls() const { return true; }
    // Gives the windowed controls the Qt tab chain of their tab orders.
    void applyTabOrder();

    // The controls owned by `root`: labels and other non-windowed controls in
    // stacking order first, then the windowed ones in theirs.
    std::vector<Component*> streamChildren(const Component& root) const override;

    void setFocus();

protected:
    void applyFont() override;

private:
    int m_tabOrder = -1;
    std::vector<TControl*> m_controls;
    int m_windowedCount = 0; // the windowed ones among m_controls
};

} // namespace velmora::platform
