# shellcheck shell=bash
# Maximised (both ways or across only) and full screen, the main window keeps
# its normal frame apart: Restore returns to it exactly, the preservation
# file holds it with "WindowState" saying the state, and a start from a
# maximised file opens maximised and restores to the stored frame. The
# states are asked of the window manager as its own buttons and keys ask,
# and by the mouse on the title bar.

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

window_states() {
    local normal frame states file=$E2E_WORK/Preserve/TForm1.sav
    x xdotool windowmove --sync "$E2E_WINDOW" 100 80 || fail "cannot move the main window"
    x xdotool windowsize --sync "$E2E_WINDOW" 640 400 || fail "cannot resize the main window"
    normal=$(settled_frame "$E2E_WINDOW")
    log "normal frame $normal"

    # Each state twice over, then Restore: back at the normal frame.
    for states in 'MAXIMIZED_HORZ MAXIMIZED_VERT ' 'MAXIMIZED_HORZ ' 'FULLSCREEN '; do
        for round in 1 2; do
            wm_state "$E2E_WINDOW" "add,$(tr ' ' ',' <<<"${states% }" | tr 'A-Z' 'a-z')"
            wait_states "$E2E_WINDOW" "$states"
            frame=$(settled_frame "$E2E_WINDOW")
            [[ $frame != "$normal" ]] || fail "the window did not change for $states"
            if [[ $states == 'FULLSCREEN ' ]]; then
                [[ $frame == "0 0 1280 1024" ]] || fail "full screen shows the window at $frame (round $round)"
            fi
            expect_memo_fills "$E2E_WINDOW" "memo_$(tr ' ' '_' <<<"${states% }")_$round.png"
            wm_state "$E2E_WINDOW" "remove,$(tr ' ' ',' <<<"${states% }" | tr 'A-Z' 'a-z')"
            wait_states "$E2E_WINDOW" ""
            frame=$(settled_frame "$E2E_WINDOW")
            [[ $frame == "$normal" ]] || fail "after $states (round $round), Restore gave $frame, expected $normal"
        done
    done

    # By the mouse: a double click on the title bar maximises, another
    # restores.
    local f
    read -r -a f <<<"$normal"
    for states in 'MAXIMIZED_HORZ MAXIMIZED_VERT ' ''; do
        x xdotool mousemove --sync $((f[0] + 60)) $((f[1] + 8)) click --repeat 2 --delay 80 1 ||
            fail "cannot double-click the title bar"
        wait_states "$E2E_WINDOW" "$states"
        read -r -a f <<<"$(settled_frame "$E2E_WINDOW")"
        expect_memo_fills "$E2E_WINDOW" "memo_by_click_$(tr " " "_" <<<"${states:-restored}").png"
    done
    [[ "${f[*]}" == "$normal" ]] || fail "a double click restored the window at ${f[*]}, expected $normal"

    # Quit while maximised: the normal frame and the state are stored.
    wm_state "$E2E_WINDOW" add,maximized_vert,maximized_horz
    wait_states "$E2E_WINDOW" 'MAXIMIZED_HORZ MAXIMIZED_VERT '
    screenshot maximised.png
    quit_editor
    expect_stored_frame "$file" "$normal"
    expect_stored_state "$file" wsMaximized

    # The next start opens maximised, its memo filling the window, and a
    # double click on the title bar restores the stored frame.
    restart_editor
    wait_states "$E2E_WINDOW" 'MAXIMIZED_HORZ MAXIMIZED_VERT '
    expect_memo_fills "$E2E_WINDOW" maximised_start.png
    restore_maximised "$E2E_WINDOW" "$normal" "by a double click after a maximised start" click
    expect_memo_fills "$E2E_WINDOW" restored_after_maximised_start.png
    quit_editor
    expect_stored_frame "$file" "$normal"
    expect_stored_state "$file" none

    # Full screen and across only are stored as their nearest states.
    restart_editor
    wm_state "$E2E_WINDOW" add,fullscreen
    wait_states "$E2E_WINDOW" 'FULLSCREEN '
    quit_editor
    expect_stored_frame "$file" "$normal"
    expect_stored_state "$file" wsMaximized
    restart_editor
    wait_states "$E2E_WINDOW" 'MAXIMIZED_HORZ MAXIMIZED_VERT '
    restore_maximised "$E2E_WINDOW" "$normal" "by the keyboard after a full-screen end" keys
    wm_state "$E2E_WINDOW" add,maximized_horz
    wait_states "$E2E_WINDOW" 'MAXIMIZED_HORZ '
    quit_editor
    expect_stored_frame "$file" "$normal"
    expect_stored_state "$file" none
}
