#pragma once

#include "platform/widgets/TOpenDialog.h"

#include <functional>
#include <string>
#include <utility>

namespace velmora::platform {

// The modal save dialog: the open dialog's properties and rules, for a file
// to write. The name comes back as chosen, with no extension added. Before it
// takes a name whose file exists it asks whether to replace that file; the
// caller says which file a chosen name writes (setWrittenFile), so that the
// question names that file, and comes only when that file exists.
class TSaveDialog : public TOpenDialog {
public:
    explicit TSaveDialog(Component* owner) : TOpenDialog(owner, Purpose::Save) {}

    // The native path written for a chosen native path; unset, the chosen
    // path itself.
    using WrittenFile = std::function<std::string(const std::string&)>;
    void setWrittenFile(WrittenFile rule) { setWrittenFileRule(std::move(rule)); }

    static const ClassInfo& staticClassInfo();
    const ClassInfo& classInfo() const override;
};

} // namespace velmora::platform
