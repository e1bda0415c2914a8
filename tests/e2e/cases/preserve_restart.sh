# shellcheck shell=bash
# The main window keeps its place and size from one run to the next: moved
# and resized in the first run, it opens there at the second start, outer
# frame and all.

preserve_restart() {
    local moved frame
    x xdotool windowmove --sync "$E2E_WINDOW" 100 80 || fail "cannot move the main window"
    x xdotool windowsize --sync "$E2E_WINDOW" 640 400 || fail "cannot resize the main window"
    moved=$(settled_frame "$E2E_WINDOW")
    log "moved to $moved"
    [[ $moved == *" 642 425" ]] || fail "the window is $moved after the resize to a 640x400 client area"

    focus "$E2E_WINDOW"
    key alt+f
    key q
    expect_exit 0 10
    [[ -s $E2E_WORK/Preserve/TForm1.sav ]] || fail "the first run wrote no preservation file"

    start_editor
    E2E_WINDOW=$(wait_window "$UNTITLED_TITLE" "$START_TIMEOUT")
    log "main window of the second run $E2E_WINDOW"
    frame=$(settled_frame "$E2E_WINDOW")
    screenshot preserve_restart.png
    [[ $frame == "$moved" ]] || fail "the second run opened at $frame, expected $moved"

    focus "$E2E_WINDOW"
    key alt+f
    key q
    expect_exit 0 10
}
