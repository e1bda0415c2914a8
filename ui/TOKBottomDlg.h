#pragma once

#include "platform/widgets/TForm.h"

namespace velmora::platform {
class TLabel;
class TEdit;
class TButton;
class TXPManifest;
} // namespace velmora::platform

namespace velmora::ui {

using platform::Component;

// The go-to-line window: a line number typed into Edit1 and validated by
// "Attiender"; shown modelessly beside the main window.
class TOKBottomDlg : public platform::TForm {
public:
    // Built from its built-in layout.
    explicit TOKBottomDlg(Component* owner);
    struct Empty {};
    // An empty window, as a stream is read into it.
    TOKBottomDlg(Component* owner, Empty);

    static const platform::ClassInfo& staticClassInfo();
    const platform::ClassInfo& classInfo() const override;

    platform::TLabel* Label1 = nullptr;
    platform::TEdit* Edit1 = nullptr;
    platform::TButton* OKBtn = nullptr;
    platform::TButton* CancelBtn = nullptr;
    platform::TXPManifest* XPManifest1 = nullptr;

    void OKBtnClick(Component* sender);
    void CancelBtnClick(Component* sender);
};

extern TOKBottomDlg* OKBottomDlg;

} // namespace velmora::ui
