#pragma once

#include <functional>
#include <vector>

namespace velmora::platform {

class TMainMenu;
class TMenuItem;

// The entries of a menu bar or of an entry's drop-down, in menu order: the
// one place where entries are put in, moved and taken out. An entry is in
// at most one list, so putting it into one takes it out of the other. Each
// change refreshes the entry's action (an entry of the bar shows no check
// mark) and then tells the list's holder, which places or takes that one
// action in its Qt menu, so that building a menu entry by entry stays
// linear in its number of entries.
class MenuEntries {
public:
    struct Holder {
        // `item` now stands just before `next` (null: at the end).
        std::function<void(TMenuItem* item, TMenuItem* next)> placed;
        std::function<void(TMenuItem* item)> taken;
    };

    // `bar` is the menu bar whose list this is, or null for a drop-down's.
    MenuEntries(TMainMenu* bar, Holder holder);
    MenuEntries(const MenuEntries&) = delete;
    MenuEntries& operator=(const MenuEntries&) = delete;

    const std::vector<TMenuItem*>& items() const { return m_items; }
    TMainMenu* bar() const { return m_bar; }

    // Puts `item` at `index`, clamped to the list.
    void insert(int index, TMenuItem* item);
    void add(TMenuItem* item);
    void remove(TMenuItem* item);
    // Takes every entry out, the last first.
    void clear();

    // The first entry in menu order, sub-entries included, with that
    // shortcut; none for 0.
    TMenuItem* findShortCut(int shortCut) const;

private:
    TMainMenu* m_bar;
    Holder m_holder;
    std::vector<TMenuItem*> m_items;
};

} // namespace velmora::platform
