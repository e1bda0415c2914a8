/*
 * Spreads one ordered list of actions over a chain of widgets, in runs of `chunk`. m_order holds
 * the full order, and an action's index divided by `chunk` tells which widget shows it. place()
 * and take() change m_order first, then either touch the last run alone or have refill() rebuild
 * from the changed run on.
 */
#include "platform/widgets/qt/ActionList.h"

#include <QAction>
#include <QMenu>
#include <QWidget>

#include <algorithm>

namespace velmora::platform {

ActionList::~ActionList()
{
    while (!m_overflow.empty())
        dropOverflow();
}

QWidget* ActionList::widgetOf(std::size_t index) const
{
    // Run 0 is the list's own widget, null once Qt has destroyed it; run 1 is m_overflow[0].menu.
    return index == 0 ? m_widget.data() : static_cast<QWidget*>(m_overflow[index - 1].menu);
}

std::size_t ActionList::indexOf(QAction* action) const
{
    // From the end: entries are added and taken there.
    auto it = std::find(m_order.rbegin(), m_order.rend(), action);
    // The distance to rend() is the index plus one; an action not found gives m_order.size(),
    // which callers test for.
    return it == m_order.rend() ? m_order.size() : static_cast<std::size_t>(m_order.rend() - it) - 1;
}

void ActionList::addOverflow()
{
    auto* menu = new QMenu();
    auto* more = new QAction(QStringLiteral("\u2026"));
    more->setMenu(menu);
    if (QWidget* holder = widgetOf(m_overflow.size()))
        holder->addAction(more);
    m_overflow.push_back({more, menu});
}

void ActionList::dropOverflow()
{
    Overflow last = m_overflow.back();
    m_overflow.pop_back();
    // With the entry popped, size() is the index of the run before it, the one that shows its "…".
    if (QWidget* holder = widgetOf(m_overflow.size()))
        holder->removeAction(last.more);
    delete last.more;
    delete last.menu;
}

void ActionList::place(QAction* action, QAction* next)
{
    const std::size_t at = next ? indexOf(next) : m_order.size();
    m_order.insert(m_order.begin() + static_cast<std::ptrdiff_t>(std::min(at, m_order.size())), action);
    if (m_overflow.empty() && m_order.size() <= chunk) {
        if (m_widget)
            m_widget->insertAction(next, action);
        return;
    }
    // Not the last entry: placed at 1500 among 2500, it shifts runs 1 and 2, while run 0 stays as
    // it is.
    if (at + 1 < m_order.size()) {
        refill(at / chunk);
        return;
    }
    // Appending at index 1000 gives run 1, which needs its first drop-down; index 1001 finds it
    // there.
    const std::size_t run = at / chunk;
    if (run > m_overflow.size())
        addOverflow();
    if (QWidget* holder = widgetOf(run))
        holder->addAction(action);
}

void ActionList::take(QAction* action)
{
    const std::size_t at = indexOf(action);
    if (at == m_order.size())
        return;
    m_order.erase(m_order.begin() + static_cast<std::ptrdiff_t>(at));
    if (m_overflow.empty()) {
        if (m_widget)
            m_widget->removeAction(action);
        return;
    }
    if (at < m_order.size()) {
        refill(at / chunk);
        return;
    }
    const std::size_t run = at / chunk;
    if (QWidget* holder = widgetOf(run))
        holder->removeAction(action);
    // Taking index 1000 empties run 1, so its drop-down goes too.
    if (run > 0 && at % chunk == 0)
        dropOverflow();
}

void ActionList::refill(std::size_t first)
{
    // Rounded up, and at least 1 for the list's own widget: 0 or 1000 actions need one run, 1001
    // need two.
    const std::size_t runs = std::max<std::size_t>(1, (m_order.size() + chunk - 1) / chunk);
    while (m_overflow.size() + 1 > runs)
        dropOverflow();
    while (m_overflow.size() + 1 < runs)
        addOverflow(); // Its entry goes to a run that is filled again below.
    for (std::size_t run = first; run < runs; ++run) {
        QWidget* holder = widgetOf(run);
        if (!holder)
            continue;
        // The list also contains the run's "…", which is put back after the run's last action.
        const QList<QAction*> shown = holder->actions();
        for (auto it = shown.rbegin(); it != shown.rend(); ++it)
            holder->removeAction(*it);
        const std::size_t end = std::min(m_order.size(), (run + 1) * chunk);
        for (std::size_t i = run * chunk; i < end; ++i)
            holder->addAction(m_order[i]);
        if (run + 1 < runs)
            holder->addAction(m_overflow[run].more);
    }
}

QWidget* ActionList::holderOf(QAction* action) const
{
    const std::size_t at = indexOf(action);
    return at == m_order.size() ? nullptr : widgetOf(at / chunk);
}

} // namespace velmora::platform
