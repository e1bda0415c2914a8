# shellcheck shell=bash
# Showing, hiding and showing a window again keeps its outer frame: the
# go-to-line window, the About box and the main window around it, the find
# and replace dialogs.

# Fails unless window WID's settled frame is FRAME; WHAT names the window.
expect_frame() {
    local wid=$1 frame=$2 what=$3 now
    now=$(settled_frame "$wid")
    [[ $now == "$frame" ]] || fail "$what came back at $now, first at $frame"
}

# At the first showing notes window WID's settled frame in the caller's
# `first`; at every later showing fails unless the window comes back there.
expect_first_frame() {
    local wid=$1 showing=$2 what=$3
    if ((showing == 1)); then
        first=$(settled_frame "$wid")
        log "$what at $first"
    else
        expect_frame "$wid" "$first" "$what (showing $showing)"
    fi
}

show_again() {
    local main window first showing
    main=$(settled_frame "$E2E_WINDOW")

    # The go-to-line window: Ctrl+G shows it, Escape ("Anuller") hides it.
    for showing in 1 2 3; do
        focus "$E2E_WINDOW"
        key ctrl+g
        window=$(wait_window "$GOTO_TITLE")
        expect_first_frame "$window" "$showing" "the go-to-line window"
        focus "$window"
        key Escape
        wait_gone "$GOTO_TITLE"
    done

    # The About box hides the main window; its OK brings it back.
    for showing in 1 2 3; do
        focus "$E2E_WINDOW"
        key alt+f Left Return
        window=$(wait_window "$ABOUT_TITLE")
        expect_first_frame "$window" "$showing" "the About box"
        focus "$window"
        key Return
        E2E_WINDOW=$(wait_window "$UNTITLED_TITLE")
        expect_frame "$E2E_WINDOW" "$main" "the main window after the About box (showing $showing)"
    done

    # The find and replace dialogs: Escape closes them.
    local title shortcut
    for shortcut in ctrl+h ctrl+f; do
        [[ $shortcut == ctrl+h ]] && title=Remplacer || title=Rechercher
        for showing in 1 2; do
            focus "$E2E_WINDOW"
            key "$shortcut"
            window=$(wait_window "$title")
            if [[ $shortcut == ctrl+f ]]; then
                # Find also reports the fixed word as not found.
                focus "$(wait_window Confirm)"
                key Return
                wait_gone Confirm
            fi
            expect_first_frame "$window" "$showing" "the $title dialog"
            focus "$window"
            key Escape
            wait_gone "$title"
        done
    done
    expect_frame "$E2E_WINDOW" "$main" "the main window at the end"
}
