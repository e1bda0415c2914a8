# shellcheck shell=bash
# Showing, hiding and showing a window again keeps its outer frame: the
# go-to-line window, the About box and the main window around it, the find
# and replace dialogs.

GOTO_TITLE='Attiender la ligne'
ABOUT_TITLE='A propos de Scribane'

# Fails unless window WID's settled frame is FRAME; WHAT names the window.
expect_frame() {
    local wid=$1 frame=$2 what=$3 now
    now=$(settled_frame "$wid")
    [[ $now == "$frame" ]] || fail "$what came back at $now, first at $frame"
}

show_again() {
    local main window first showing
    main=$(settled_frame "$E2E_WINDOW")

    # The go-to-line window: Ctrl+G shows it, Escape ("Anuller") hides it.
    for showing in 1 2 3; do
        focus "$E2E_WINDOW"
        key ctrl+g
        window=$(wait_window "$GOTO_TITLE")
        if ((showing == 1)); then
            first=$(settled_frame "$window")
            log "go-to-line window at $first"
        else
            expect_frame "$window" "$first" "the go-to-line window (showing $showing)"
        fi
        focus "$window"
        key Escape
        wait_gone "$GOTO_TITLE"
    done

    # The About box hides the main window; its OK brings it back.
    for showing in 1 2 3; do
        focus "$E2E_WINDOW"
        key alt+f Left Return
        window=$(wait_window "$ABOUT_TITLE")
        if ((showing == 1)); then
            first=$(settled_frame "$window")
            log "About box at $first"
        else
            expect_frame "$window" "$first" "the About box (showing $showing)"
        fi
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
            if ((showing == 1)); then
                first=$(settled_frame "$window")
                log "$title dialog at $first"
            else
                expect_frame "$window" "$first" "the $title dialog (showing $showing)"
            fi
            focus "$window"
            key Escape
            wait_gone "$title"
        done
    done
    expect_frame "$E2E_WINDOW" "$main" "the main window at the end"
}
