#pragma once

#include <QPointer>

#include <cstddef>
#include <vector>

class QAction;
class QMenu;
class QWidget;

namespace velmora::platform {

// The actions of a menu bar or of a drop-down in their Qt widget, in menu
// order. Qt scans a widget's whole list of actions for each one put in or
// taken out, so a menu of 10^5 entries would cost the square of that to
// build and to end. A widget therefore holds at most `chunk` of them: past
// that, its last action is an entry "…" whose drop-down holds the next
// ones, and so on. Appending and taking the last entry, as building a menu
// and tearing it down do, touch one widget; a change elsewhere in a long
// menu puts the following widgets' actions in again.
class ActionList {
public:
    static constexpr std::size_t chunk = 1000;

    explicit ActionList(QWidget* widget) : m_widget(widget) {}
    ~ActionList();
    ActionList(const ActionList&) = delete;
    ActionList& operator=(const ActionList&) = delete;

    // Puts `action` just before `next` (null: at the end).
    void place(QAction* action, QAction* next);
    void take(QAction* action);

    // The widget that shows the action: the list's own, or a "…" drop-down.
    QWidget* holderOf(QAction* action) const;

private:
    struct Overflow {
        QAction* more;
        QMenu* menu;
    };

    // The widget of the `index`th run of `chunk` actions.
    QWidget* widgetOf(std::size_t index) const;
    std::size_t indexOf(QAction* action) const;
    void addOverflow();
    void dropOverflow();
    // Puts the actions from run `first` on into their widgets again.
    void refill(std::size_t first);

    QPointer<QWidget> m_widget;
    std::vector<QAction*> m_order;
    std::vector<Overflow> m_overflow; // run i + 1 sits in m_overflow[i].menu
};

} // namespace velmora::platform
