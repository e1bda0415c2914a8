# shellcheck shell=bash
# First start with no preservation file: the untitled main window comes up
# at its designed size and File > Quit ends the program cleanly.

# The designed outer size of the main window. Under bare Xvfb there is no
# window manager and so no frame: the geometry the X server reports is the
# client's own.
FIRST_START_SIZE="915 531"

first_start() {
    local size
    [[ $(window_name "$E2E_WINDOW") == "$UNTITLED_TITLE" ]] ||
        fail "the main window is named \"$(window_name "$E2E_WINDOW")\""

    size=$(window_size "$E2E_WINDOW")
    [[ $size == "$FIRST_START_SIZE" ]] ||
        fail "the main window is ${size/ /x}, expected ${FIRST_START_SIZE/ /x}"

    screenshot first_start.png

    # Alt+F opens "&Fichier", then Q chooses "&Quitter"; an empty document
    # has nothing to save, so no prompt comes in between.
    key alt+f
    key q
    expect_exit 0 10
}
