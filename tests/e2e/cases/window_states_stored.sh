# shellcheck shell=bash
# What the preservation file keeps of the main window's states: quit while
# maximised, full screen or maximised across only, the normal frame is
# stored with "WindowState" saying the nearest state, and a start from a
# maximised file opens maximised and restores to the stored frame.

# shellcheck source=../window_state_steps.sh
source "$(dirname "${BASH_SOURCE[0]}")/../window_state_steps.sh"

window_states_stored() {
    local normal file=$E2E_WORK/Preserve/TForm1.sav
    normal=$(place_normal "$E2E_WINDOW")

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
