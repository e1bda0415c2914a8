# shellcheck shell=bash
# The go-to-line window: a number that names a line moves the caret there,
# one past the end is reported in French, and a text that is no number gets
# the conversion error.

# Empties the go-to-line field and types TEXT into it, then presses Enter.
go_to() {
    focus "$1"
    key End shift+Home BackSpace
    type_text "$2"
    key Return
}

goto_line() {
    local window box
    local line
    for line in un deux trois quatre; do
        type_text "ligne $line"
        key Return
    done

    # Ctrl+G from the document shows the window.
    key ctrl+g
    window=$(wait_window "$GOTO_TITLE")
    focus "$window"
    # At its first showing the focus is on "Attiender", first in tab order;
    # the field comes last, one step back.
    key shift+Tab
    type_text "3"
    screenshot goto_line.png
    key Return
    # The caret now stands at the start of line 3: what is typed there shows it.
    focus "$E2E_WINDOW"
    type_text ">> "
    screenshot goto_line_moved.png

    go_to "$window" "9"
    box=$(wait_window "Scribane")
    screenshot goto_line_missing.png
    focus "$box"
    key Return

    go_to "$window" "abc"
    box=$(wait_window "Scribane")
    screenshot goto_line_error.png
    focus "$box"
    key Return
    # The window stays open after each answer.
    wait_window "$GOTO_TITLE" >/dev/null

    # Shown again, the focus is back in the field and its text ("abc") is
    # selected: "2" replaces it and goes to line 2, with no error box.
    focus "$window"
    key Escape
    wait_gone "$GOTO_TITLE"
    focus "$E2E_WINDOW"
    key ctrl+g
    window=$(wait_window "$GOTO_TITLE")
    focus "$window"
    type_text "2"
    key Return
    sleep 0.5
    ! x xdotool search --onlyvisible --name '^Scribane$' >/dev/null ||
        fail "typing 2 into the field shown again did not replace its text"
    focus "$E2E_WINDOW"
    type_text "<< "
    screenshot goto_line_again.png
}
