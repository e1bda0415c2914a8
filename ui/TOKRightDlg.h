#pragma once

#include "platform/widgets/TForm.h"

namespace velmora::platform {
class TLabel;
class TButton;
class TXPManifest;
} // namespace velmora::platform

namespace velmora::ui {

using platform::Component;

// The About box. It takes the main window's place on the screen: opening it
// hides the main window, and every close of it shows the main window again.
class TOKRightDlg : public platform::TForm {
public:
    // Built from its built-in layout.
    explicit TOKRightDlg(Component* owner);
    struct Empty {};
    // An empty window, as a stream is read into it.
    TOKRightDlg(Component* owner, Empty);

    static const platform::ClassInfo& staticClassInfo();
    const platform::ClassInfo& classInfo() const override;

    platform::TLabel* Label1 = nullptr;
    platform::TLabel* Label2 = nullptr;
    platform::TLabel* Label3 = nullptr;
    platform::TLabel* Label4 = nullptr;
    platform::TButton* OKBtn = nullptr;
    platform::TXPManifest* XPManifest1 = nullptr;

    void OKBtnClick(Component* sender);
    void FormCloseQuery(Component* sender, bool& canClose);
};

extern TOKRightDlg* OKRightDlg;

} // namespace velmora::ui
