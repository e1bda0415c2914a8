# shellcheck shell=bash
# The edit control as a person uses it: typing with a dead key (^ then e
# gives ê), a word selected with Shift+Ctrl+Right, cut once the timer has
# enabled Cut, pasted at the end of the line, the French context menu under
# the right button; Ctrl+S then saves exactly what the control shows.

SAVE_TITLE='Enregistrer sous'

edit_control() {
    local dialog target expected
    type_text 'Bonjour le monde'
    key Return
    type_text 'une f'
    key dead_circumflex e
    type_text 'te'

    key ctrl+Home shift+ctrl+Right
    # Cut is enabled by the next tick of the selection watch.
    sleep 1.5
    key ctrl+x End ctrl+v

    # The context menu of the control, over the document.
    x xdotool mousemove --window "$E2E_WINDOW" 300 200 click 3
    sleep 0.5
    screenshot context_menu.png
    key Escape

    key ctrl+s
    dialog=$(wait_window "$SAVE_TITLE")
    focus "$dialog"
    target=$E2E_WORK/texte
    key ctrl+a
    type_text "$target"
    key Return
    # Save As leaves the title as it was: the save is done once the dialog is
    # gone and the file holds what was expected (or time is up).
    wait_gone "$SAVE_TITLE"
    expected=$'le mondeBonjour \r\nune f\xeate'
    local deadline=$((SECONDS + 5))
    until cmp -s "$target.txt" <(printf '%s' "$expected") || ((SECONDS >= deadline)); do sleep 0.1; done
    cmp -s "$target.txt" <(printf '%s' "$expected") ||
        fail "the file holds $(od -An -c "$target.txt" | tr -s ' '), expected $(printf '%s' "$expected" | od -An -c | tr -s ' ')"
    focus "$E2E_WINDOW"
    screenshot edit_control.png
}
