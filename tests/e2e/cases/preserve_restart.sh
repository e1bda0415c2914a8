# shellcheck shell=bash
# The main window keeps its place and size from one run to the next: moved
# and resized in the first run, it opens there at the second start.

MOVED_POSITION="100 80"
MOVED_SIZE="640 400"

preserve_restart() {
    local position size
    # Under bare Xvfb there is no window manager: the server moves and sizes
    # the window exactly as asked, and the editor takes the new geometry.
    x xdotool windowmove --sync "$E2E_WINDOW" ${MOVED_POSITION} || fail "cannot move the main window"
    x xdotool windowsize --sync "$E2E_WINDOW" ${MOVED_SIZE} || fail "cannot resize the main window"
    sleep 0.5
    [[ $(window_position "$E2E_WINDOW") == "$MOVED_POSITION" ]] ||
        fail "the window is at $(window_position "$E2E_WINDOW") after the move"

    focus "$E2E_WINDOW"
    key alt+f
    key q
    expect_exit 0 10
    [[ -s $E2E_WORK/Preserve/TForm1.sav ]] || fail "the first run wrote no preservation file"

    start_editor
    E2E_WINDOW=$(wait_window "$UNTITLED_TITLE" "$START_TIMEOUT")
    log "main window of the second run $E2E_WINDOW"
    sleep 0.5
    position=$(window_position "$E2E_WINDOW")
    size=$(window_size "$E2E_WINDOW")
    screenshot preserve_restart.png
    [[ $position == "$MOVED_POSITION" ]] || fail "the second run opened at $position, expected $MOVED_POSITION"
    [[ $size == "$MOVED_SIZE" ]] || fail "the second run opened at ${size/ /x}, expected ${MOVED_SIZE/ /x}"

    focus "$E2E_WINDOW"
    key alt+f
    key q
    expect_exit 0 10
}
