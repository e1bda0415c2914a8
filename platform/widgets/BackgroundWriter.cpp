/*
 * Jobs move from m_waiting through the worker thread to m_finished, with m_mutex guarding both
 * queues and the flags. A call queued on m_receiver then runs deliver() on the window's thread,
 * while finish() waits for idle and calls it directly. Work and done both run with the mutex
 * released.
 */
#include "platform/widgets/BackgroundWriter.h"

#include <QMetaObject>
#include <QObject>

namespace velmora::platform {

BackgroundWriter::BackgroundWriter() : m_receiver(std::make_unique<QObject>()) {}

BackgroundWriter::~BackgroundWriter()
{
    {
        std::lock_guard lock(m_mutex);
        // Set under the mutex, or the worker could miss it between testing its condition and
        // sleeping.
        m_stopping = true;
        m_waiting.clear();
    }
    m_wake.notify_all();
    if (m_thread.joinable())
        m_thread.join();
}

void BackgroundWriter::submit(Work work, Done done)
{
    {
        std::lock_guard lock(m_mutex);
        m_waiting.push_back({std::move(work), std::move(done), nullptr});
        // Set already here, so a finish() right after submit() waits for the job.
        m_running = true;
    }
    // The thread starts with the first job: most windows never write in the
    // background.
    if (!m_thread.joinable())
        m_thread = std::thread([this] { runJobs(); });
    m_wake.notify_one();
}

bool BackgroundWriter::busy() const
{
    std::lock_guard lock(m_mutex);
    return m_running;
}

void BackgroundWriter::runJobs()
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [this] { return m_stopping || !m_waiting.empty(); });
        if (m_stopping)
            return;
        Job job = std::move(m_waiting.front());
        m_waiting.pop_front();
        lock.unlock();
        try {
            job.work();
        } catch (...) {
            job.failure = std::current_exception();
        }
        // What the work captured is freed on this thread, before the job counts as finished.
        job.work = nullptr;
        lock.lock();
        m_finished.push_back(std::move(job));
        m_running = !m_waiting.empty();
        if (!m_running)
            m_idle.notify_all();
        QMetaObject::invokeMethod(m_receiver.get(), [this] { deliver(); }, Qt::QueuedConnection);
    }
}

void BackgroundWriter::deliver()
{
    // One call may deliver several jobs; the calls queued for the others then find nothing.
    for (;;) {
        Job job;
        {
            std::lock_guard lock(m_mutex);
            if (m_finished.empty())
                return;
            job = std::move(m_finished.front());
            m_finished.pop_front();
        }
        if (job.done)
            job.done(job.failure);
    }
}

void BackgroundWriter::finish()
{
    {
        std::unique_lock lock(m_mutex);
        m_idle.wait(lock, [this] { return !m_running; });
    }
    deliver();
}

} // namespace velmora::platform
