# shellcheck shell=bash
# The edit control as a person uses it: typing with a dead key (^ then e
# gives ê), a word selected with Shift+Ctrl+Right, cut once the timer has
# enabled Cut, pasted at the end of the line, the French context menu under
# the right button; Ctrl+S then saves exactly what the control shows.

edit_control() {
    local target expected
    type_text 'Bonjour le monde'
    key Return
    type_text 'une f'
    key dead_circumflex e
    type_text 'te'

    key ctrl+Home shift+ctrl+Right
    # Cut is enabled by the next tick of the selection watch, a timer of a
    # second that nothing outside the program can see: one period and a half.
    sleep 1.5
    key ctrl+x End ctrl+v

    # The context menu of the control, over the document.
    x xdotool mousemove --window "$E2E_WINDOW" 300 200 click 3
    settle
    screenshot context_menu.png
    key Escape

    target=$E2E_WORK/texte
    save_as "$target"
    expected=$'le mondeBonjour \r\nune f\xeate'
    expect_file "$target.txt" "$expected"
    focus "$E2E_WINDOW"
    screenshot edit_control.png
}
