# shellcheck shell=bash
# Full screen and back to the state before it. Leaving full screen for the
# maximised state, the window manager calls the window normal for a moment,
# frames and moves it for the maximised state, and only then says it is
# maximised: the window stays maximised with the memo filling it, and
# Restore then returns to the normal frame. From the normal state, full
# screen comes back to the normal frame, and the person's moves after all
# that hold.

# shellcheck source=../window_state_steps.sh
source "$(dirname "${BASH_SOURCE[0]}")/../window_state_steps.sh"

# Keys of the window manager's own for the two states, as a person binds
# them: Super+Up maximises or restores, Super+F11 puts into full screen or
# takes out of it.
prepare_display() {
    mkdir -p "$E2E_WORK/wm-config/openbox"
    sed 's|^<keyboard>$|&\
  <keybind key="W-Up"><action name="ToggleMaximize"/></keybind>\
  <keybind key="W-F11"><action name="ToggleFullscreen"/></keybind>|' /etc/xdg/openbox/rc.xml \
        >"$E2E_WORK/wm-config/openbox/rc.xml" || fail "cannot write the window manager's settings"
    grep -q 'W-F11' "$E2E_WORK/wm-config/openbox/rc.xml" || fail "no key binding in the window manager's settings"
}

# Toggles STATE ("maximized_vert,maximized_horz" or "fullscreen") of the
# main window, asked by a program (wmctrl) or by the person's key (keys).
toggle() {
    local how=$1 change=$2
    if [[ $how == keys ]]; then
        focus "$E2E_WINDOW"
        if [[ $change == *fullscreen ]]; then key super+F11; else key super+Up; fi
    else
        wm_state "$E2E_WINDOW" "$change"
    fi
}

window_states_full_screen() {
    local normal frame maximised e
    normal=$(place_normal "$E2E_WINDOW")

    # Maximised, full screen, out of full screen, Restore: asked by a
    # program, then by the window manager's keys. Asked by its key, openbox
    # ends full screen at the maximised frame, framed as maximised and with
    # its Restore button, but never says maximised again.
    local how after
    for how in program keys; do
        toggle $how add,maximized_vert,maximized_horz
        wait_states "$E2E_WINDOW" 'MAXIMIZED_HORZ MAXIMIZED_VERT '
        maximised=$(settled_frame "$E2E_WINDOW")
        toggle $how add,fullscreen
        wait_states "$E2E_WINDOW" 'FULLSCREEN '
        toggle $how remove,fullscreen
        after='MAXIMIZED_HORZ MAXIMIZED_VERT '
        [[ $how == keys ]] && after=''
        wait_states "$E2E_WINDOW" "$after"
        frame=$(settled_frame "$E2E_WINDOW")
        [[ $frame == "$maximised" ]] ||
            fail "out of full screen ($how), the maximised window is at $frame, expected $maximised"
        expect_memo_fills "$E2E_WINDOW" "memo_maximised_after_full_screen_$how.png"
        if [[ $how == keys ]]; then
            toggle keys remove,maximized_vert,maximized_horz
            wait_states "$E2E_WINDOW" ""
            frame=$(settled_frame "$E2E_WINDOW")
            [[ $frame == "$normal" ]] || fail "restored by the key after full screen at $frame, expected $normal"
        else
            restore_maximised "$E2E_WINDOW" "$normal" "after full screen"
        fi
        expect_memo_fills "$E2E_WINDOW" "memo_restored_after_full_screen_$how.png"
    done

    # From the normal state, by the key.
    toggle keys add,fullscreen
    wait_states "$E2E_WINDOW" 'FULLSCREEN '
    toggle keys remove,fullscreen
    wait_states "$E2E_WINDOW" ""
    frame=$(settled_frame "$E2E_WINDOW")
    [[ $frame == "$normal" ]] || fail "out of full screen from the normal state, the window is at $frame, expected $normal"
    expect_memo_fills "$E2E_WINDOW" memo_normal_after_full_screen.png

    # Back in the normal state, the person's moves hold: the window is not
    # given its normal frame again.
    read -r -a e <<<"$(frame_extents "$E2E_WINDOW")"
    x xdotool windowsize --sync "$E2E_WINDOW" 600 380 || fail "cannot resize the main window"
    x xdotool windowmove --sync "$E2E_WINDOW" 150 120 || fail "cannot move the main window"
    frame=$(settled_frame "$E2E_WINDOW")
    [[ $frame == "$((150 - e[0])) $((120 - e[2])) $((600 + e[0] + e[1])) $((380 + e[2] + e[3]))" ]] ||
        fail "moved and sized after the states, the window went to $frame"

    # Quit where the window manager's key left full screen: the normal
    # frame is stored, and the state the person sees; the next start is
    # maximised and Restore returns to the normal frame.
    x xdotool windowsize --sync "$E2E_WINDOW" 640 400 || fail "cannot resize the main window"
    x xdotool windowmove --sync "$E2E_WINDOW" 100 80 || fail "cannot move the main window"
    settled_frame "$E2E_WINDOW" >/dev/null
    toggle keys add,maximized_vert,maximized_horz
    wait_states "$E2E_WINDOW" 'MAXIMIZED_HORZ MAXIMIZED_VERT '
    toggle keys add,fullscreen
    wait_states "$E2E_WINDOW" 'FULLSCREEN '
    toggle keys remove,fullscreen
    wait_states "$E2E_WINDOW" ''
    quit_editor
    expect_stored_frame "$E2E_WORK/Preserve/TForm1.sav" "$normal"
    expect_stored_state "$E2E_WORK/Preserve/TForm1.sav" wsMaximized
    restart_editor
    wait_states "$E2E_WINDOW" 'MAXIMIZED_HORZ MAXIMIZED_VERT '
    expect_memo_fills "$E2E_WINDOW" maximised_start_after_full_screen.png
    restore_maximised "$E2E_WINDOW" "$normal" "after a start from where full screen ended" keys
}
