#pragma once

#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

class QObject;

namespace velmora::platform {

// One thread that writes files for the window while the window goes on, one
// job at a time in the order given. A job's work runs on that thread (it
// reads a FrozenText and writes through a SafeFileWriter, which keep no state
// of the window); its outcome, the work's exception or none, comes back to
// the window's thread through the message loop, where `done` runs.
class BackgroundWriter {
public:
    using Work = std::function<void()>;
    using Done = std::function<void(std::exception_ptr failure)>;

    BackgroundWriter();
    // Waits for the job under way and drops those not started, whose `done`
    // never runs.
    ~BackgroundWriter();
    BackgroundWriter(const BackgroundWriter&) = delete;
    BackgroundWriter& operator=(const BackgroundWriter&) = delete;

    void submit(Work work, Done done);
    // Waits until every job given so far has run, then runs their `done` on
    // this thread, the window's: for the ends that cannot return to the
    // message loop.
    void finish();
    bool busy() const;

private:
    struct Job {
        Work work;
        Done done;
        std::exception_ptr failure;
    };
    void runJobs();
    void deliver();

    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_idle;
    std::deque<Job> m_waiting;
    std::deque<Job> m_finished;
    bool m_running = false;
    bool m_stopping = false;
    // Receives the news of a finished job on the window's thread.
    std::unique_ptr<QObject> m_receiver;
    std::thread m_thread;
};

} // namespace velmora::platform
