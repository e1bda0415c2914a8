#pragma once

#include "platform/widgets/TOpenDialog.h"

namespace velmora::platform {

// The modal save dialog: the open dialog's properties and rules, for a file
// to write. It never asks before replacing a file and adds no extension.
class TSaveDialog : public TOpenDialog {
public:
    explicit TSaveDialog(Component* owner) : TOpenDialog(owner, Purpose::Save) {}

    static const ClassInfo& staticClassInfo();
    const ClassInfo& classInfo() const override;
};

} // namespace velmora::platform
