# shellcheck shell=bash
# Maximised (both ways or across only) and full screen, the main window keeps
# its normal frame apart: Restore returns to it exactly, and the memo fills
# whatever frame the window has. The states are asked of the window manager
# as its own buttons and keys ask, and by the mouse on the title bar. Full
# screen from the maximised state is window_states_full_screen's; what the
# preservation file keeps of the states is window_states_stored's.

# shellcheck source=../window_state_steps.sh
source "$(dirname "${BASH_SOURCE[0]}")/../window_state_steps.sh"

window_states() {
    local normal frame states file=$E2E_WORK/Preserve/TForm1.sav
    normal=$(place_normal "$E2E_WINDOW")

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

    # Back to the first frame for what follows.
    x xdotool windowsize --sync "$E2E_WINDOW" 640 400 || fail "cannot resize the main window"
    x xdotool windowmove --sync "$E2E_WINDOW" 100 80 || fail "cannot move the main window"
    frame=$(settled_frame "$E2E_WINDOW")
    [[ $frame == "$normal" ]] || fail "moved and sized back to $frame, expected $normal"
    expect_memo_fills "$E2E_WINDOW" memo_back_to_normal.png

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
}
