# shellcheck shell=bash
# The About box takes the main window's place: choosing "A propos de
# Scribane" hides the main window and shows the box with its two Arabic
# lines; OK brings the main window back.

about_box() {
    local about
    # Alt+F opens "&Fichier"; Left goes round to the last menu, "&?", whose
    # only entry is the About entry.
    key alt+f Left Return
    about=$(wait_window "$ABOUT_TITLE")
    if x xdotool search --onlyvisible --name "^${UNTITLED_TITLE}\$" >/dev/null 2>&1; then
        fail "the main window is still visible behind the About box"
    fi
    screenshot about_box.png

    # Enter presses OK, the box's default button.
    focus "$about"
    key Return
    E2E_WINDOW=$(wait_window "$UNTITLED_TITLE")
    if x xdotool search --onlyvisible --name "^${ABOUT_TITLE}\$" >/dev/null 2>&1; then
        fail "the About box is still visible after OK"
    fi
}
