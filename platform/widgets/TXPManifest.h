#pragma once

#include "platform/model/Component.h"

namespace velmora::platform {

// The visual-styles marker: a component without behaviour whose presence
// travels in the window's stream.
class TXPManifest : public Component {
public:
    explicit TXPManifest(Component* owner) : Component(owner) {}

    static const ClassInfo& staticClassInfo();
    const ClassInfo& classInfo() const override;
};

} // namespace velmora::platform
