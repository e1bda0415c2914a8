# shellcheck shell=bash
# Windows with a dialog border carry the hints of a fixed-size dialog: a
# title and a close button and nothing to minimise or maximise (the Motif
# hints), one size only (the size hints), so that the window manager offers
# neither to maximise nor to resize them. The main window keeps all of these.
# NOTE: openbox keeps a minimise button on every normal or dialog window
# whatever the hints say; the hints are what the program can give.

# Prints the actions the window manager allows on window WID, one a line,
# without their _NET_WM_ACTION_ prefix.
allowed_actions() {
    x xprop -id "$1" -notype _NET_WM_ALLOWED_ACTIONS | grep -o '_NET_WM_ACTION_[A-Z_]*' | sed 's/_NET_WM_ACTION_//'
}

# Motif hint bits: functions and decorations for minimise and maximise.
readonly MWM_FUNC_MINMAX=$((0x08 | 0x10))
readonly MWM_DECOR_MINMAX=$((0x20 | 0x40))

# Fails unless window WID, named WHAT, carries the hints of a fixed-size
# dialog and the window manager allows closing it but neither maximising
# nor resizing it.
expect_dialog_frame() {
    local wid=$1 what=$2 actions motif hints min max
    motif=$(x xprop -id "$wid" -notype _MOTIF_WM_HINTS || true)
    [[ $motif =~ =\ *(0x[0-9a-f]+),\ *(0x[0-9a-f]+),\ *(0x[0-9a-f]+) ]] || fail "$what has no Motif hints: $motif"
    (( (BASH_REMATCH[1] & 1) && (BASH_REMATCH[2] & MWM_FUNC_MINMAX) == 0 )) ||
        fail "$what's Motif hints allow minimising or maximising: $motif"
    (( (BASH_REMATCH[1] & 2) && (BASH_REMATCH[3] & MWM_DECOR_MINMAX) == 0 )) ||
        fail "$what's Motif hints ask for minimise or maximise buttons: $motif"
    hints=$(x xprop -id "$wid" WM_NORMAL_HINTS)
    min=$(grep -o 'minimum size: [0-9]* by [0-9]*' <<<"$hints" | grep -o '[0-9].*' || true)
    max=$(grep -o 'maximum size: [0-9]* by [0-9]*' <<<"$hints" | grep -o '[0-9].*' || true)
    [[ -n $min && $min == "$max" ]] || fail "$what may take several sizes: $hints"
    actions=$(allowed_actions "$wid")
    log "$what: $motif, size $min, actions $(echo $actions)"
    grep -qx CLOSE <<<"$actions" || fail "$what cannot be closed: $(echo $actions)"
    ! grep -qxE 'MAXIMIZE_HORZ|MAXIMIZE_VERT|RESIZE' <<<"$actions" ||
        fail "$what may be maximised or resized: $(echo $actions)"
}

dialog_frames() {
    local window actions
    actions=$(allowed_actions "$E2E_WINDOW")
    for action in MINIMIZE MAXIMIZE_HORZ RESIZE CLOSE; do
        grep -qx "$action" <<<"$actions" || fail "the main window does not allow $action: $(echo $actions)"
    done

    # The save prompt, a message box.
    type_text 'x'
    key alt+f
    key n
    window=$(wait_window Scribane)
    expect_dialog_frame "$window" "the save prompt"
    screenshot save_prompt.png
    focus "$window"
    key Escape

    focus "$E2E_WINDOW"
    key ctrl+g
    window=$(wait_window "$GOTO_TITLE")
    expect_dialog_frame "$window" "the go-to-line window"
    screenshot goto_line.png
    focus "$window"
    key Escape

    focus "$E2E_WINDOW"
    key alt+f Left Return
    window=$(wait_window "$ABOUT_TITLE")
    expect_dialog_frame "$window" "the About box"
    screenshot about_box.png
    focus "$window"
    key Return
    wait_window "$UNTITLED_TITLE" >/dev/null
}
