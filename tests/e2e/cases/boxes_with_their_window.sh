# shellcheck shell=bash
# A box belongs to the window it serves: minimising the save prompt
# minimises the main window with it, and bringing the main window back
# brings the prompt back, still answering its keys. Ctrl+G with the
# go-to-line window already shown brings it to the front with the keyboard.

# Prints the ICCCM state (Normal, Iconic) of window WID.
icccm_state() {
    x xprop -id "$1" WM_STATE | sed -n 's/.*window state: *//p'
}

# Waits up to five seconds until windows WIDS... are all in STATE.
wait_icccm_state() {
    local state=$1 deadline wid all
    shift
    deadline=$((SECONDS + 5))
    while :; do
        all=1
        for wid in "$@"; do
            [[ $(icccm_state "$wid") == "$state" ]] || all=0
        done
        ((all)) && return 0
        ((SECONDS < deadline)) || fail "not all of $* are $state: $(for w in "$@"; do icccm_state "$w"; done | tr '\n' ' ')"
        sleep 0.1
    done
}

boxes_with_their_window() {
    local box window active
    type_text 'x'
    key alt+f
    key n
    box=$(wait_window Scribane)
    x xdotool windowminimize "$box" || fail "cannot minimise the save prompt"
    wait_icccm_state Iconic "$box" "$E2E_WINDOW"
    x xdotool windowactivate "$E2E_WINDOW" 2>/dev/null || true
    wait_icccm_state Normal "$box" "$E2E_WINDOW"
    screenshot prompt_back.png
    focus "$box"
    key Escape
    wait_gone Scribane

    # The go-to-line window, shown, then the main window activated over it.
    focus "$E2E_WINDOW"
    key ctrl+g
    window=$(wait_window "$GOTO_TITLE")
    focus "$E2E_WINDOW"
    key ctrl+g
    local deadline=$((SECONDS + 5))
    until active=$(x xdotool getactivewindow) && ((active == window)); do
        ((SECONDS < deadline)) || fail "Ctrl+G left window $active active, not the go-to-line window $window"
        sleep 0.05
    done
    screenshot goto_line_front.png
    key Escape
    wait_gone "$GOTO_TITLE"
}
