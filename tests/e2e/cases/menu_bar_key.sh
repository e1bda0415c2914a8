# shellcheck shell=bash
# F10 opens the menu bar at its first entry, as on every desktop: F10 then Q
# chooses "&Quitter" in "&Fichier", and the empty document ends the run.

menu_bar_key() {
    key F10
    screenshot menu_open.png
    key q
    expect_exit 0 10
}
