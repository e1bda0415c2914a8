#pragma once

#include "platform/model/Component.h"
#include "platform/model/Events.h"

namespace velmora::platform {

// A periodic tick. It runs while it is enabled with an interval above 0;
// while its component tree is being read it holds back and starts once the
// tree is complete.
class TTimer : public Component {
public:
    explicit TTimer(Component* owner);
    ~TTimer() override;

    static const ClassInfo& staticClassInfo();
    const ClassInfo& classInfo() const override;

    bool enabled() const { return m_enabled; }
    void setEnabled(bool enabled);
    // Milliseconds between ticks.
    int interval() const { return m_interval; }
    void setInterval(int interval);

    // True while the Qt timer behind it is running.
    bool isRunning() const;

    void loaded() override;

    EventBinding onTimer;

private:
    class QtSide;
    void update();

    QtSide* m_qt;
    bool m_enabled = true;
    int m_interval = 1000;
};

} // namespace velmora::platform
