# shellcheck shell=bash
# A display split into two monitors side by side: with the main window on the
# right one, it maximises there with its memo filling it, and every box and
# dialog opens centred on the right one (the save prompt, "Confirm", the
# go-to-line window, the About box), and each box is transient for the window
# it serves. A window left maximised from a place across both monitors,
# mostly on the right one, starts again maximised there, and Restore gives
# back that place across both.

# shellcheck source=../window_state_steps.sh
source "$(dirname "${BASH_SOURCE[0]}")/../window_state_steps.sh"

screen_size=2560x1024
readonly RIGHT_MONITOR_LEFT=1280 RIGHT_MONITOR_CENTRE_X=1920 MONITOR_CENTRE_Y=512

prepare_display() {
    x xrandr --setmonitor left 1280/338x1024/270+0+0 screen >/dev/null || fail "cannot set the left monitor"
    x xrandr --setmonitor right 1280/338x1024/270+1280+0 none >/dev/null || fail "cannot set the right monitor"
    log "monitors: $(x xrandr --listmonitors | tr '\n' ';')"
}

# Fails unless window WID (named WHAT) has its whole frame on the right
# monitor; CENTRED=1 also asks for it centred there (within 2 pixels), and
# SERVES names the window it must be transient for.
expect_on_right() {
    local wid=$1 what=$2 centred=$3 serves=${4:-} f cx cy transient
    read -r -a f <<<"$(settled_frame "$wid")"
    log "$what: frame ${f[*]}"
    ((f[0] >= RIGHT_MONITOR_LEFT && f[0] + f[2] <= 2560)) || fail "$what is at ${f[*]}, not on the right monitor"
    if ((centred)); then
        cx=$((f[0] + f[2] / 2 - RIGHT_MONITOR_CENTRE_X))
        cy=$((f[1] + f[3] / 2 - MONITOR_CENTRE_Y))
        ((cx * cx <= 4 && cy * cy <= 4)) || fail "$what at ${f[*]} is not centred on the right monitor"
    fi
    if [[ -n $serves ]]; then
        transient=$(x xprop -id "$wid" WM_TRANSIENT_FOR | grep -o '0x[0-9a-f]*' || true)
        [[ -n $transient ]] && (( transient == serves )) ||
            fail "$what is transient for \"${transient:-nothing}\", not for window $serves"
    fi
}

two_monitors() {
    local window main find
    x xdotool windowmove --sync "$E2E_WINDOW" 1480 150 || fail "cannot move the main window"
    expect_on_right "$E2E_WINDOW" "the main window" 0

    # Maximised on the right monitor, the memo fills the window there.
    x wmctrl -i -r "$E2E_WINDOW" -b add,maximized_vert,maximized_horz || fail "cannot maximise the main window"
    sleep 0.5
    expect_on_right "$E2E_WINDOW" "the maximised main window" 0
    expect_memo_fills "$E2E_WINDOW" maximised_right.png
    x wmctrl -i -r "$E2E_WINDOW" -b remove,maximized_vert,maximized_horz || fail "cannot restore the main window"
    sleep 0.5
    expect_on_right "$E2E_WINDOW" "the restored main window" 0

    # The save prompt.
    type_text 'x'
    key alt+f
    key n
    window=$(wait_window Scribane)
    expect_on_right "$window" "the save prompt" 1 "$E2E_WINDOW"
    screenshot save_prompt.png
    focus "$window"
    key Escape
    wait_gone Scribane

    # Find: its window and the "Confirm" box over it.
    focus "$E2E_WINDOW"
    key ctrl+f
    find=$(wait_window Rechercher)
    window=$(wait_window Confirm)
    expect_on_right "$window" "the Confirm box" 1
    expect_on_right "$find" "the find window" 0
    screenshot confirm.png
    focus "$window"
    key Return
    wait_gone Confirm
    focus "$find"
    key Escape
    wait_gone Rechercher

    # The go-to-line window, and the error box it raises.
    focus "$E2E_WINDOW"
    key ctrl+g
    window=$(wait_window "$GOTO_TITLE")
    expect_on_right "$window" "the go-to-line window" 1 "$E2E_WINDOW"
    focus "$window"
    # The focus is on "Attiender" at the first showing; the field is one
    # step back.
    key shift+Tab
    type_text 'abc'
    key Return
    main=$window
    window=$(wait_window Scribane)
    expect_on_right "$window" "the conversion error box" 1 "$main"
    screenshot goto_line_error.png
    focus "$window"
    key Return
    wait_gone Scribane
    focus "$main"
    key Escape
    wait_gone "$GOTO_TITLE"

    # The About box takes the main window's place on the same monitor.
    focus "$E2E_WINDOW"
    key alt+f Left Return
    window=$(wait_window "$ABOUT_TITLE")
    expect_on_right "$window" "the About box" 1
    screenshot about_box.png
    focus "$window"
    key Return
    wait_window "$UNTITLED_TITLE" >/dev/null

    # Across both monitors, mostly on the right one, maximised there, then
    # quit and started again.
    local across
    x xdotool windowmove --sync "$E2E_WINDOW" 1000 200 || fail "cannot move the main window"
    across=$(settled_frame "$E2E_WINDOW")
    log "across both monitors: $across"
    wm_state "$E2E_WINDOW" add,maximized_vert,maximized_horz
    wait_states "$E2E_WINDOW" 'MAXIMIZED_HORZ MAXIMIZED_VERT '
    expect_on_right "$E2E_WINDOW" "the window maximised from across both monitors" 0
    key alt+f
    key q
    window=$(wait_window Scribane)
    focus "$window"
    key n
    expect_exit 0 10
    restart_editor
    wait_states "$E2E_WINDOW" 'MAXIMIZED_HORZ MAXIMIZED_VERT '
    expect_on_right "$E2E_WINDOW" "the maximised start" 0
    expect_memo_fills "$E2E_WINDOW" maximised_start_right.png
    restore_maximised "$E2E_WINDOW" "$across" "after the maximised start"
    screenshot restored_across.png
}
