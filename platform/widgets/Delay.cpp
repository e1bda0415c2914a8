/*
 * A single-shot QTimer held in QtSide runs the action through runGuarded at its timeout.
 */
#include "platform/widgets/Delay.h"

#include "platform/widgets/EventGuard.h"

#include <QTimer>

namespace velmora::platform {

class Delay::QtSide {
public:
    QTimer timer;
};

Delay::Delay(std::function<void()> action) : m_qt(std::make_unique<QtSide>())
{
    m_qt->timer.setSingleShot(true);
    QObject::connect(&m_qt->timer, &QTimer::timeout, &m_qt->timer,
                     [action = std::move(action)] { runGuarded(action); });
}

// Defined here because unique_ptr needs QtSide complete to delete it.
Delay::~Delay() = default;

// QTimer restarts when already running, so the full wait begins again.
void Delay::start(int milliseconds) { m_qt->timer.start(milliseconds); }

void Delay::stop() { m_qt->timer.stop(); }

bool Delay::pending() const { return m_qt->timer.isActive(); }

} // namespace velmora::platform
