#pragma once

#include "platform/widgets/TFindDialog.h"

namespace velmora::platform {

// The modeless replace dialog: the find dialog with a replacement text (at
// most 255 characters) and the Replace and Replace All buttons, which like
// Find Next only store the texts and options.
class TReplaceDialog : public TFindDialog {
public:
    explicit TReplaceDialog(Component* owner) : TFindDialog(owner, Kind::Replace) {}

    static const ClassInfo& staticClassInfo();
    const ClassInfo& classInfo() const override;

    const std::string& replaceText() const { return storedReplaceText(); }
    void setReplaceText(const std::string& text) { storeReplaceText(text); }
};

} // namespace velmora::platform
