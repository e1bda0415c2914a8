# shellcheck shell=bash
# Steps shared by the cases of the main window's states (window_states,
# window_states_full_screen, window_states_stored): asking the window manager for states, waiting for
# them, reading back the stored figures, quitting and starting again.

# Moves and sizes window WID to the frame the cases start from, and prints
# that frame once it holds still.
place_normal() {
    local normal
    x xdotool windowmove --sync "$1" 100 80 || fail "cannot move the main window"
    x xdotool windowsize --sync "$1" 640 400 || fail "cannot resize the main window"
    normal=$(settled_frame "$1")
    log "normal frame $normal"
    echo "$normal"
}

# Asks the window manager to add or remove (CHANGE) the states of window WID.
wm_state() {
    x wmctrl -i -r "$1" -b "$2" || fail "wmctrl -b $2 failed"
}

# Prints the window manager's states of window WID, without their prefix.
net_states() {
    x xprop -id "$1" _NET_WM_STATE | grep -o '_NET_WM_STATE_[A-Z_]*' | sed 's/_NET_WM_STATE_//' | sort | tr '\n' ' '
}

# Waits up to five seconds until window WID is shown in the states STATES
# (as net_states prints them) and its frame holds still.
wait_states() {
    local wid=$1 states=$2 deadline
    deadline=$((SECONDS + 5))
    until [[ $(net_states "$wid") == "$states" ]]; do
        ((SECONDS < deadline)) || fail "the window's states are \"$(net_states "$wid")\", expected \"$states\""
        sleep 0.1
    done
    settled_frame "$wid" >/dev/null
}

# Fails unless FILE's "WindowState" is STATE (none: the entry is absent).
expect_stored_state() {
    local file=$1 state=$2 dump
    dump=$("$E2E_STREAM_TOOL" dump "$file") || fail "velmora-stream cannot read $file"
    if [[ $state == none ]]; then
        ! grep -q ' WindowState = ' <<<"$dump" || fail "the file stores $(grep ' WindowState = ' <<<"$dump")"
    else
        grep -qE " WindowState = Symbol $state\$" <<<"$dump" ||
            fail "the file stores \"$(grep ' WindowState = ' <<<"$dump" || echo no WindowState)\", expected $state"
    fi
}

# Fails unless FILE stores FRAME ("LEFT TOP WIDTH HEIGHT") as Form1's figures.
expect_stored_frame() {
    local file=$1 frame=$2 stored
    stored="$(stored_figure "$file" Left) $(stored_figure "$file" Top) $(stored_figure "$file" Width) \
$(stored_figure "$file" Height)"
    [[ $stored == "$frame" ]] || fail "the file stores $stored, expected the normal frame $frame"
}

quit_editor() {
    focus "$E2E_WINDOW"
    key alt+f
    key q
    expect_exit 0 10
}

# Restores window WID from maximised and fails unless it comes back at the
# normal frame NORMAL; WHAT names the moment.
# HOW is "click" (a double click on the title bar), "keys" (Alt+Space and
# "Restore", the third entry of the window manager's menu) or the window
# manager asked by a program.
restore_maximised() {
    local frame
    case ${4:-} in
    click)
        read -r -a frame <<<"$(settled_frame "$1")"
        x xdotool mousemove $((frame[0] + 60)) $((frame[1] + 8)) sleep 0.2 click --repeat 2 --delay 80 1 ||
            fail "cannot double-click the title bar"
        ;;
    keys)
        focus "$1"
        key alt+space
        key Down Down Down Return
        ;;
    *) wm_state "$1" remove,maximized_vert,maximized_horz ;;
    esac
    wait_states "$1" ""
    frame=$(settled_frame "$1")
    [[ $frame == "$2" ]] || fail "restored $3 at $frame, expected $2"
}

restart_editor() {
    start_editor
    E2E_WINDOW=$(wait_window "$UNTITLED_TITLE" "$START_TIMEOUT")
    log "main window $E2E_WINDOW"
}

