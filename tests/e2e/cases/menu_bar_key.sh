# shellcheck shell=bash
# F10 opens the menu bar at its first entry, as on every desktop: in the find
# and replace windows, which have none, it opens the main window's (F10 then
# O chooses "&Ovrire..."); in the main window F10 then Q chooses "&Quitter"
# in "&Fichier", and the empty document ends the run.

menu_bar_key() {
    local title window
    for title in Rechercher Remplacer; do
        focus "$E2E_WINDOW"
        if [[ $title == Rechercher ]]; then
            key ctrl+f
            window=$(wait_window Confirm)
            focus "$window"
            key Return
            wait_gone Confirm
        else
            key ctrl+h
        fi
        window=$(wait_window "$title")
        focus "$window"
        key F10
        sleep 0.3
        screenshot "menu_from_$title.png"
        key o
        window=$(wait_window Ouvrir)
        focus "$window"
        key Escape
        wait_gone Ouvrir
    done

    focus "$E2E_WINDOW"
    key F10
    screenshot menu_open.png
    key q
    expect_exit 0 10
}
