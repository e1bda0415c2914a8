# shellcheck shell=bash
# Start/quit cycles change no stored figure: the main window opens where the
# previous run left it, at the same outer size, and writes the same Left,
# Top, Width and Height again.

CYCLES=4

# Prints "LEFT TOP WIDTH HEIGHT" as the preservation file holds them.
stored_frame() {
    local file=$E2E_WORK/Preserve/TForm1.sav name figures=()
    for name in Left Top Width Height; do
        figures+=("$(stored_figure "$file" "$name")") || exit 1
    done
    echo "${figures[*]}"
}

start_quit_cycles() {
    local cycle frame stored first=""
    for ((cycle = 1; cycle <= CYCLES; cycle++)); do
        if ((cycle > 1)); then
            start_editor
            E2E_WINDOW=$(wait_window "$UNTITLED_TITLE" "$START_TIMEOUT")
        fi
        frame=$(settled_frame "$E2E_WINDOW")
        focus "$E2E_WINDOW"
        key alt+f
        key q
        expect_exit 0 10
        stored=$(stored_frame) || fail "cannot read the stored figures"
        log "run $cycle: frame $frame, stored $stored"
        [[ $stored == "$frame" ]] || fail "run $cycle stored $stored for a window framed at $frame"
        [[ -n $first ]] || first=$stored
        [[ $stored == "$first" ]] || fail "run $cycle stored $stored, the first run $first"
    done
}
