#pragma once

#include <functional>
#include <memory>

namespace velmora::platform {

// An action run once, a while after the last start: each start before it
// runs puts it off again. It runs on the window's thread, through the message
// loop, guarded as an event handler is.
class Delay {
public:
    explicit Delay(std::function<void()> action);
    ~Delay();
    Delay(const Delay&) = delete;
    Delay& operator=(const Delay&) = delete;

    void start(int milliseconds);
    void stop();
    bool pending() const;

private:
    class QtSide;
    std::unique_ptr<QtSide> m_qt;
};

} // namespace velmora::platform
