# shellcheck shell=bash
# The habits of a Linux desktop in the edit control, under the window
# manager: a selection made with the keys becomes the primary selection and
# a middle click pastes it at the pointer; Ctrl+C right after selecting
# copies that selection (no wait for the timer), which another program
# reads, and a text another program copies is pasted. Ctrl+S then saves exactly
# what the control shows.

linux_habits() {
    local target expected copied
    type_text 'alpha beta gamma'
    key Return
    type_text 'delta'

    # "beta " selected with the keys, pasted with the middle button past the
    # end of the second line.
    key ctrl+Home ctrl+Right shift+ctrl+Right
    x xdotool mousemove --window "$E2E_WINDOW" 700 62 click 2
    settle
    # Ctrl+C at once over a fresh selection, pasted at the very end.
    key ctrl+Home shift+End ctrl+c ctrl+End ctrl+v
    # Another program reads the copy, then puts a text of its own on the
    # clipboard, which the next paste takes.
    copied=$(x xclip -o -selection clipboard) || fail "no text on the clipboard"
    [ "$copied" = 'alpha beta gamma' ] || fail "the clipboard holds '$copied'"
    printf ' \xc3\xa9t\xc3\xa9' | x xclip -i -selection clipboard
    sleep 0.3
    key ctrl+v
    screenshot habits.png

    target=$E2E_WORK/habitudes
    save_as "$target"
    expected=$'alpha beta gamma\r\ndeltabeta alpha beta gamma \xe9t\xe9'
    expect_file "$target.txt" "$expected"
    focus "$E2E_WINDOW"
}
