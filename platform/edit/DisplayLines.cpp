#include "platform/edit/DisplayLines.h"

#include "platform/edit/LetGo.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <limits>
#include <thread>

namespace velmora::platform::edit {

namespace {

// Calls `visit(byte, position)` for each byte of [from, to) until it returns
// false; returns the position it stopped at (`to` when it went through).
template <typename Visit>
std::size_t scan(const GapBuffer& text, std::size_t from, std::size_t to, Visit&& visit)
{
    const GapBuffer::Runs runs = text.runs(from, to);
    std::size_t position = from;
    for (const std::string_view run : {runs.first, runs.second}) {
        for (const char c : run) {
            if (!visit(static_cast<unsigned char>(c), position))
                return position;
            ++position;
        }
    }
    return to;
}

Units advanced(const Advances& advances, Units x, unsigned char byte)
{
    return byte == '\t' ? advances.afterTab(x) : x + advances.of(byte);
}

// The bytes measured between two looks at a cancel request.
constexpr std::size_t cancelStep = std::size_t{1} << 16;

// Below this size a text is wrapped in one thread: starting threads would
// cost more than they save.
constexpr std::size_t parallelSize = std::size_t{2} << 20;

ThreadStarter& threadStarter()
{
    static ThreadStarter start = [](std::function<void()> job) { return std::thread(std::move(job)); };
    return start;
}

LayoutProbe& layoutProbe()
{
    static LayoutProbe probe;
    return probe;
}

// Runs `part(firstLine, endLine, k)` over `parts` consecutive ranges of text
// lines of about equal size in bytes, in parallel. A part whose thread
// cannot be started runs on this thread; a part that fails lets the others
// finish, and its failure is thrown here once they all have.
template <typename Part>
void inParts(const LineIndex& lines, std::size_t textSize, std::size_t parts, Part&& part)
{
    std::vector<std::size_t> bounds{0};
    for (std::size_t k = 1; k < parts; ++k)
        bounds.push_back(std::max(bounds.back(), lines.lineOf(textSize / parts * k)));
    bounds.push_back(lines.count());
    std::vector<std::exception_ptr> failures(parts);
    const auto run = [&](std::size_t k) {
        try {
            if (const LayoutProbe& probe = layoutProbe())
                probe();
            part(bounds[k], bounds[k + 1], k);
        } catch (...) {
            failures[k] = std::current_exception();
        }
    };
    std::vector<std::thread> threads;
    std::vector<std::size_t> here{0};
    for (std::size_t k = 1; k < parts; ++k) {
        try {
            threads.push_back(threadStarter()([&run, k] { run(k); }));
        } catch (const std::exception&) {
            here.push_back(k);
        }
    }
    for (const std::size_t k : here)
        run(k);
    for (std::thread& t : threads)
        t.join();
    for (const std::exception_ptr& failure : failures) {
        if (failure)
            std::rethrow_exception(failure);
    }
}

std::size_t partsFor(std::size_t textSize)
{
    if (textSize < parallelSize)
        return 1;
    return std::clamp<std::size_t>(std::thread::hardware_concurrency(), 1, 8);
}

} // namespace

std::size_t nextWrap(const GapBuffer& text, const Advances& advances, Units width, std::size_t start,
                     std::size_t end)
{
    if (static_cast<std::uint64_t>(end - start) * static_cast<std::uint64_t>(advances.widest()) <=
        static_cast<std::uint64_t>(width))
        return end;
    Units x = 0;
    std::size_t lastBlank = start;
    std::size_t wrap = end;
    scan(text, start, end, [&](unsigned char byte, std::size_t position) {
        x = advanced(advances, x, byte);
        if (byte == ' ' || byte == '\t') {
            // Blanks hang past the edge; the line may break after them.
            lastBlank = position + 1;
            return true;
        }
        if (x <= width || position == start)
            return true;
        wrap = lastBlank > start ? lastBlank : position;
        return false;
    });
    return wrap;
}

Units widthOf(const GapBuffer& text, const Advances& advances, std::size_t start, std::size_t end)
{
    Units x = 0;
    scan(text, start, end, [&](unsigned char byte, std::size_t) {
        x = advanced(advances, x, byte);
        return true;
    });
    return x;
}

void DisplayLines::setWrapWidth(Units width)
{
    width = std::max<Units>(width, 0);
    if (width != m_width) {
        cancelBackground();
        forgetMeasure();
        m_width = width;
        m_valid = false;
    }
}

void DisplayLines::setAdvances(const Advances& advances)
{
    if (!(advances == m_advances)) {
        cancelBackground();
        forgetMeasure();
        m_advances = advances;
        m_valid = false;
    }
}

namespace {

// What the workers make: the index of display-line starts with wrapping,
// the widest line without; `cancel` stops them between lines.
struct Layout {
    std::vector<std::uint32_t> starts;
    Units widest = 0;
};

void layOut(const GapBuffer& text, const LineIndex& lines, const Advances& advances, Units width, Layout& out,
            const std::atomic<bool>& cancel)
{
    const std::size_t size = text.size();
    const std::size_t parts = partsFor(size);
    if (width <= 0) {
        std::vector<Units> widest(parts, 0);
        inParts(lines, size, parts, [&](std::size_t first, std::size_t last, std::size_t k) {
            for (std::size_t line = first; line < last && !cancel; ++line) {
                // A long line is measured in pieces, so that a cancel stops
                // inside it.
                const std::size_t end = lines.end(line, size);
                Units x = 0;
                for (std::size_t at = lines.start(line); at < end && !cancel;) {
                    const std::size_t to = std::min(end, at + cancelStep);
                    scan(text, at, to, [&](unsigned char byte, std::size_t) {
                        x = advanced(advances, x, byte);
                        return true;
                    });
                    at = to;
                }
                widest[k] = std::max(widest[k], x);
            }
        });
        out.widest = *std::max_element(widest.begin(), widest.end());
        return;
    }
    std::vector<std::vector<std::uint32_t>> starts(parts);
    inParts(lines, size, parts, [&](std::size_t first, std::size_t last, std::size_t k) {
        std::vector<std::uint32_t>& part = starts[k];
        part.reserve(last - first);
        for (std::size_t line = first; line < last && !cancel; ++line) {
            const std::size_t end = lines.end(line, size);
            std::size_t at = lines.start(line);
            part.push_back(static_cast<std::uint32_t>(at));
            // A cancel stops inside a long line too.
            while ((at = nextWrap(text, advances, width, at, end)) < end && !cancel)
                part.push_back(static_cast<std::uint32_t>(at));
        }
    });
    if (parts == 1) {
        out.starts = std::move(starts[0]);
        return;
    }
    std::size_t total = 0;
    for (const auto& part : starts)
        total += part.size();
    out.starts.reserve(total);
    for (auto& part : starts) {
        out.starts.insert(out.starts.end(), part.begin(), part.end());
        std::vector<std::uint32_t>().swap(part);
    }
}

} // namespace

struct DisplayLines::Background {
    Layout layout;
    std::atomic<bool> cancel{false};
    std::atomic<bool> done{false};
    // What made the workers fail, thrown to whoever waits for them.
    std::exception_ptr failure;
    std::thread thread;
};

void DisplayLines::setThreadStarter(ThreadStarter start) { threadStarter() = std::move(start); }

void DisplayLines::setLayoutProbe(LayoutProbe probe) { layoutProbe() = std::move(probe); }

DisplayLines::DisplayLines(const GapBuffer& text, const LineIndex& lines) : m_text(text), m_lines(lines) {}

DisplayLines::~DisplayLines() { cancelBackground(); }

void DisplayLines::ensure()
{
    if (!m_valid)
        build();
}

void DisplayLines::build()
{
    cancelBackground();
    m_valid = true;
    Layout layout;
    const std::atomic<bool> never{false};
    layOut(m_text, m_lines, m_advances, m_width, layout, never);
    letGo(m_starts.release());
    m_starts.assign(std::move(layout.starts));
    m_widest = layout.widest;
}

void DisplayLines::invalidate()
{
    forgetMeasure();
    cancelBackground();
    m_valid = false;
}

void DisplayLines::cancelBackground()
{
    if (!m_background)
        return;
    m_background->cancel = true;
    if (m_background->thread.joinable())
        m_background->thread.join();
    m_background.reset();
    m_valid = false;
}

void DisplayLines::layOutInBackground(Workers workers)
{
    // Below this a text is laid out at once, well within a frame or two.
    constexpr std::size_t backgroundSize = std::size_t{4} << 20;
    // The lines laid out at once: a few screens' worth of the top.
    constexpr std::size_t firstBytes = std::size_t{64} << 10;
    if (m_valid || m_background || m_text.size() < backgroundSize)
        return;
    const std::size_t size = m_text.size();
    // The index of the former width or font goes on a thread of its own:
    // freeing megabytes would hold up the paint that shows the new lines.
    letGo(m_starts.release());
    m_widest = 0;
    // The display lines of the first bytes, stopping inside a long line if
    // need be; without wrapping, the widest of the first lines (a long one
    // measured as far as those bytes go).
    std::size_t at = 0;
    for (std::size_t line = 0; line < m_lines.count() && at < firstBytes; ++line) {
        const std::size_t end = m_lines.end(line, size);
        at = m_lines.start(line);
        if (!wraps()) {
            m_widest = std::max(m_widest, widthOf(m_text, m_advances, at, std::min(end, at + firstBytes)));
            at = end;
            continue;
        }
        m_starts.push_back(static_cast<std::uint32_t>(at));
        while (at < firstBytes && (at = nextWrap(m_text, m_advances, m_width, at, end)) < end)
            m_starts.push_back(static_cast<std::uint32_t>(at));
    }
    // The lines are known up to the last start found; the one beginning
    // there is the first that may still be unknown.
    if (wraps()) {
        m_laidOutTo = m_starts.back();
        m_starts.pop_back();
    } else {
        m_laidOutTo = 0;
    }
    m_background = std::make_unique<Background>();
    m_valid = true;
    if (workers == Workers::Now)
        startWorkers();
}

void DisplayLines::startWorkers()
{
    if (!workersHeld())
        return;
    Background& job = *m_background;
    try {
        job.thread = threadStarter()([this, &job, advances = m_advances, width = m_width] { work(job, advances, width); });
    } catch (const std::exception&) {
        // No thread to lay out in the background: the lines are laid out
        // when first needed, on this thread.
        m_starts.clear();
        m_background.reset();
        m_valid = false;
    }
}

bool DisplayLines::workersHeld() const
{
    return m_background && !m_background->thread.joinable() && !m_background->done;
}

// The workers' pass over the whole text, on the thread that runs it.
void DisplayLines::work(Background& job, const Advances& advances, Units width)
{
    try {
        layOut(m_text, m_lines, advances, width, job.layout, job.cancel);
    } catch (...) {
        job.failure = std::current_exception();
    }
    job.done = true;
}

bool DisplayLines::takeFinished()
{
    if (!m_background || !m_background->done)
        return false;
    settle();
    return true;
}

void DisplayLines::settle()
{
    if (!m_background)
        return;
    // Workers held until now do their pass on this thread.
    if (m_background->thread.joinable())
        m_background->thread.join();
    else if (!m_background->done)
        work(*m_background, m_advances, m_width);
    if (const std::exception_ptr failure = m_background->failure) {
        // The index is laid out again, on this thread, when next needed.
        m_background.reset();
        m_valid = false;
        std::rethrow_exception(failure);
    }
    if (wraps())
        m_starts.assign(std::move(m_background->layout.starts));
    else
        m_widest = m_background->layout.widest;
    m_background.reset();
}

bool DisplayLines::knows(std::size_t position) const
{
    return !m_background || !wraps() || position < m_laidOutTo;
}

std::size_t DisplayLines::knownCount()
{
    if (m_background && wraps())
        return m_starts.size();
    return count();
}

std::size_t DisplayLines::estimatedCount()
{
    if (!m_background || !wraps())
        return count();
    const double share = static_cast<double>(m_laidOutTo) / static_cast<double>(std::max<std::size_t>(m_text.size(), 1));
    return std::max(m_starts.size(), static_cast<std::size_t>(static_cast<double>(m_starts.size()) / share));
}

void DisplayLines::replaced(std::size_t position, std::size_t removed, std::string_view inserted)
{
    if (position < m_measured.position)
        forgetMeasure();
    // NOTE: the model settles the workers before it changes the text.
    settle();
    if (!m_valid)
        return;
    const std::size_t size = m_text.size();
    if (!wraps()) {
        // The widest line only grows here: a line that became narrower keeps
        // the scroll range until the next full pass, as the range of a
        // scroll bar may. A line of megabytes is not measured again on each
        // key; what was inserted widens it at most by its own width.
        const std::size_t first = m_lines.lineOf(position);
        const std::size_t last = m_lines.lineOf(position + inserted.size());
        constexpr std::size_t measured = std::size_t{1} << 20;
        for (std::size_t line = first; line <= last; ++line) {
            const std::size_t start = m_lines.start(line);
            const std::size_t end = m_lines.end(line, size);
            if (end - start <= measured) {
                m_widest = std::max(m_widest, widthOf(m_text, m_advances, start, end));
            } else {
                const std::size_t to = std::min(end, position + inserted.size());
                m_widest += widthOf(m_text, m_advances, std::min(position, to), to);
            }
        }
        return;
    }
    // Old starts are in the coordinates before the edit, new ones after it.
    const auto delta = static_cast<std::int64_t>(inserted.size()) - static_cast<std::int64_t>(removed);
    // Re-wrap from the display line before the edit (its last word may move
    // up once the edit shortens the line after it), but not from before the
    // text line of the edit, whose start no edit after it can move.
    const std::size_t textLineStart = m_lines.start(m_lines.lineOf(position));
    std::size_t from = m_starts.upperBound(position) - 1;
    if (from > 0 && m_starts[from] > textLineStart)
        --from;
    // The old lines after the edit, where the new breaks may meet them.
    std::size_t old = m_starts.upperBound(position + removed);
    const std::size_t editEnd = position + inserted.size();
    const auto moved = [&](std::size_t index) { return static_cast<std::int64_t>(m_starts[index]) + delta; };

    std::vector<std::uint32_t> fresh;
    std::size_t at = m_starts[from];
    std::size_t line = m_lines.lineOf(at);
    bool met = false;
    for (;;) {
        fresh.push_back(static_cast<std::uint32_t>(at));
        const std::size_t end = m_lines.end(line, size);
        std::size_t next = nextWrap(m_text, m_advances, m_width, at, end);
        if (next >= end) {
            if (line + 1 >= m_lines.count())
                break;
            ++line;
            next = m_lines.start(line);
        }
        at = next;
        if (at > editEnd) {
            while (old < m_starts.size() && moved(old) < static_cast<std::int64_t>(at))
                ++old;
            if (old < m_starts.size() && moved(old) == static_cast<std::int64_t>(at)) {
                met = true;
                break;
            }
        }
    }
    // The lines before `from` stay, the fresh ones follow, and from the
    // meeting point on the old ones moved by the edit's length.
    m_starts.replace(from, met ? old : m_starts.size(), fresh, delta);
}

std::size_t DisplayLines::count()
{
    ensure();
    if (wraps())
        settle();
    return wraps() ? m_starts.size() : m_lines.count();
}

std::size_t DisplayLines::start(std::size_t line)
{
    ensure();
    if (m_background && wraps() && line + 1 >= m_starts.size())
        settle();
    return wraps() ? m_starts[line] : m_lines.start(line);
}

std::size_t DisplayLines::end(std::size_t line)
{
    ensure();
    if (m_background && wraps() && line + 1 >= m_starts.size())
        settle();
    const std::size_t size = m_text.size();
    if (!wraps())
        return m_lines.end(line, size);
    const std::size_t textEnd = m_lines.end(m_lines.lineOf(m_starts[line]), size);
    if (line + 1 < m_starts.size() && m_starts[line + 1] <= textEnd)
        return m_starts[line + 1];
    return textEnd;
}

std::size_t DisplayLines::lineOf(std::size_t position)
{
    ensure();
    if (m_background && wraps() && position >= m_laidOutTo)
        settle();
    if (!wraps())
        return m_lines.lineOf(position);
    return m_starts.upperBound(position) - 1;
}

bool DisplayLines::isWrapPoint(std::size_t position)
{
    ensure();
    if (!wraps() || position == 0)
        return false;
    const std::size_t line = lineOf(position);
    return m_starts[line] == position && m_lines.start(m_lines.lineOf(position)) != position;
}

Units DisplayLines::widest()
{
    ensure();
    return wraps() ? m_width : m_widest;
}

DisplayLines::Column DisplayLines::measuredFrom(std::size_t lineStart, std::size_t position, Units x) const
{
    if (m_measured.lineStart == lineStart && m_measured.position <= position && m_measured.x <= x)
        return {m_measured.position, m_measured.x};
    return {lineStart, 0};
}

Units DisplayLines::xOf(std::size_t line, std::size_t position)
{
    const std::size_t from = start(line);
    const std::size_t to = std::min(std::max(position, from), end(line));
    Column at = measuredFrom(from, to, std::numeric_limits<Units>::max());
    scan(m_text, at.position, to, [&](unsigned char byte, std::size_t) {
        at.x = advanced(m_advances, at.x, byte);
        return true;
    });
    m_measured = {from, to, at.x};
    return at.x;
}

DisplayLines::Column DisplayLines::columnAt(std::size_t line, Units x)
{
    const std::size_t from = start(line);
    const std::size_t to = end(line);
    Column at = measuredFrom(from, to, x);
    at.position = scan(m_text, at.position, to, [&](unsigned char byte, std::size_t) {
        const Units right = advanced(m_advances, at.x, byte);
        if (right > x)
            return false;
        at.x = right;
        return true;
    });
    m_measured = {from, at.position, at.x};
    return at;
}

std::size_t DisplayLines::positionAt(std::size_t line, Units x)
{
    // The caret goes before the character whose middle lies right of x.
    const Column at = columnAt(line, x);
    if (at.position >= end(line))
        return at.position;
    const Units right = advanced(m_advances, at.x, static_cast<unsigned char>(m_text.at(at.position)));
    return at.x + (right - at.x) / 2 >= x ? at.position : at.position + 1;
}

} // namespace velmora::platform::edit
