#pragma once

#include "platform/model/Component.h"
#include "platform/model/Enumerations.h"
#include "platform/model/TFont.h"

#include <cstdint>

class QWidget;

namespace velmora::platform {

class TWinControl;

// A visible component inside a window (or a window itself). Its state lives
// in its properties; a Qt widget behind it shows that state. Bounds are in
// pixels relative to the parent's client area.
class TControl : public Component {
public:
    explicit TControl(Component* owner);
    ~TControl() override;

    static const ClassInfo& staticClassInfo();
    const ClassInfo& classInfo() const override;

    int left() const { return m_left; }
    void setLeft(int left) { setBounds(left, m_top, m_width, m_height); }
    int top() const { return m_top; }
    void setTop(int top) { setBounds(m_left, top, m_width, m_height); }
    int width() const { return m_width; }
    void setWidth(int width) { setBounds(m_left, m_top, width, m_height); }
    int height() const { return m_height; }
    void setHeight(int height) { setBounds(m_left, m_top, m_width, height); }
    virtual void setBounds(int left, int top, int width, int height);

    bool visible() const { return m_visible; }
    virtual void setVisible(bool visible);
    bool enabled() const { return m_enabled; }
    virtual void setEnabled(bool enabled);

    Align align() const { return m_align; }
    void setAlign(Align align);

    // The font, taken from the parent while ParentFont is on.
    TFont& font() { return m_font; }
    const TFont& font() const { return m_font; }
    void setFont(const TFont& font) { m_font = font; }
    bool parentFont() const { return m_parentFont; }
    void setParentFont(bool parentFont);
    bool isFontStored() const { return !m_parentFont; }

    BiDiMode bidiMode() const { return m_bidiMode; }
    void setBiDiMode(BiDiMode mode) { m_bidiMode = mode; m_parentBiDiMode = false; }
    bool parentBiDiMode() const { return m_parentBiDiMode; }
    void setParentBiDiMode(bool parent) { m_parentBiDiMode = parent; }
    bool isBiDiModeStored() const { return !m_parentBiDiMode; }

    bool showHint() const { return m_showHint; }
    void setShowHint(bool show) { m_showHint = show; m_parentShowHint = false; }
    bool parentShowHint() const { return m_parentShowHint; }
    void setParentShowHint(bool parent) { m_parentShowHint = parent; }
    bool isShowHintStored() const { return !m_parentShowHint; }

    // Set when a window is used as a control inside another window.
    bool isControl() const { return m_isControl; }
    void setIsControl(bool isControl) { m_isControl = isControl; }

    TWinControl* parent() const { return m_parent; }
    void setParent(TWinControl* parent);
    bool hasParent() const override { return m_parent != nullptr; }
    bool needsParent() const override { return true; }
    void attachToParent(Component* parent) override;

    // The Qt widget that shows the control; null until the class made one.
    QWidget* widget() const;
    // True for a windowed control (one that can hold others), also while it
    // is being destroyed.
    bool isWindowed() const { return m_windowed; }

    // Called when the parent's font changed, so a control that follows it
    // takes it over.
    void parentFontChanged();

    void loaded() override;

protected:
    // Gives the control its widget; the control owns it from then on and
    // places it into its parent's client area.
    void setWidget(QWidget* widget);
    // Pushes the font to the widget; classes that draw text their own way
    // override it.
    virtual void applyFont();
    virtual void applyBounds();
    void placeWidget();
    // Records bounds that the widget already has (the person moved or
    // resized a window), without pushing them back to it.
    void storeBounds(int left, int top, int width, int height);

    bool m_windowed = false;

private:
    int m_left = 0;
    int m_top = 0;
    int m_width = 0;
    int m_height = 0;
    bool m_visible = true;
    bool m_enabled = true;
    Align m_align = alNone;
    TFont m_font;
    bool m_parentFont = true;
    BiDiMode m_bidiMode = bdLeftToRight;
    bool m_parentBiDiMode = true;
    bool m_showHint = false;
    bool m_parentShowHint = true;
    bool m_isControl = false;
    bool m_followingParent = false;
    TWinControl* m_parent = nullptr;
    struct WidgetHolder;
    WidgetHolder* m_holder = nullptr;
};

} // namespace velmora::platform
