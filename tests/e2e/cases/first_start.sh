# shellcheck shell=bash
# First start with no preservation file: the untitled main window comes up
# with its designed outer size, its whole frame centred on the screen, and
# File > Quit ends the program cleanly.

# The designed outer size of the main window, title bar and borders included.
FIRST_START_SIZE="915 531"
# Centred on the 1280 x 1024 screen: ((1280 - 915) / 2, (1024 - 531) / 2).
FIRST_START_POSITION="182 246"

first_start() {
    local frame
    [[ $(window_name "$E2E_WINDOW") == "$UNTITLED_TITLE" ]] ||
        fail "the main window is named \"$(window_name "$E2E_WINDOW")\""

    frame=$(settled_frame "$E2E_WINDOW")
    [[ $frame == "$FIRST_START_POSITION $FIRST_START_SIZE" ]] ||
        fail "the main window's frame is at $frame, expected $FIRST_START_POSITION $FIRST_START_SIZE"

    screenshot first_start.png

    # Alt+F opens "&Fichier", then Q chooses "&Quitter"; an empty document
    # has nothing to save, so no prompt comes in between.
    key alt+f
    key q
    expect_exit 0 10
}
