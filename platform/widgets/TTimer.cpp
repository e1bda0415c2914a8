/*
 * Fires a component's periodic event from a QTimer, which sits in a private holder so that the
 * class declaration names no Qt timer type. The constructor, both setters and loaded() all end in
 * update(), where the enabled flag, the interval and the loading state together decide whether the
 * timer runs.
 */
#include "platform/widgets/TTimer.h"

#include "platform/model/ClassInfo.h"
#include "platform/widgets/EventGuard.h"

#include <QTimer>

namespace velmora::platform {

class TTimer::QtSide {
public:
    QTimer timer;
};

TTimer::TTimer(Component* owner) : Component(owner), m_qt(new QtSide)
{
    // The timer is also the connection's context object, so deleting m_qt ends the connection and
    // no tick can reach a destroyed component.
    QObject::connect(&m_qt->timer, &QTimer::timeout, &m_qt->timer,
                     [this] { runGuarded([this] { onTimer.fire({this}); }); });
    update();
}

TTimer::~TTimer() { delete m_qt; }

void TTimer::setEnabled(bool enabled)
{
    m_enabled = enabled;
    update();
}

void TTimer::setInterval(int interval)
{
    // Going on with an equal value would restart the timer and put off the next tick.
    if (interval == m_interval)
        return;
    m_interval = interval;
    update();
}

bool TTimer::isRunning() const { return m_qt->timer.isActive(); }

void TTimer::loaded()
{
    Component::loaded();
    // An update() made during loading stopped the timer whatever the properties said, so the
    // decision is taken again here.
    update();
}

void TTimer::update()
{
    QTimer& timer = m_qt->timer;
    if (m_enabled && m_interval > 0 && !isLoading()) {
        // A new interval starts the period afresh, as a change of the
        // interval restarts the system timer.
        timer.start(m_interval);
    } else {
        timer.stop();
    }
}

const ClassInfo& TTimer::staticClassInfo()
{
    static const ClassInfo info = [] {
        ClassInfo c;
        c.name = "TTimer";
        c.base = &Component::staticClassInfo();
        c.isComponent = true;
        c.create = [](Component* owner) { return new TTimer(owner); };
        // name          kind / accessors                                default  stored
        c.properties = extendProperties(c.base, {
            row::boolean("Enabled",  &TTimer::enabled,  &TTimer::setEnabled,  true),
            row::integer("Interval", &TTimer::interval, &TTimer::setInterval, 1000),
            row::event(  "OnTimer",  EventSignature::Notify, &TTimer::onTimer),
        });
        c.customs = extendCustoms(c.base, {});
        return c;
    }();
    return info;
}

const ClassInfo& TTimer::classInfo() const { return staticClassInfo(); }

} // namespace velmora::platform
