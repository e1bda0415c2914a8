# shellcheck shell=bash
# The keyboard as a person uses it under a window manager: the save prompt's
# buttons by Tab and Enter and by their letters, Quit answered once, a
# failed command from a shortcut run once, and Alt+F opening "&Fichier"
# every time although "&Format" takes the same letter.

# Alt+F, then New: the save prompt comes for a modified document.
prompt_on_new() {
    local box
    focus "$E2E_WINDOW"
    key alt+f
    key n
    box=$(wait_window Scribane)
    focus "$box"
}

keyboard() {
    local target=$E2E_WORK/lettre.txt box

    # A named document, saved, then changed.
    type_text 'abc'
    save_as "$target"
    expect_file "$target" abc
    focus "$E2E_WINDOW"
    type_text 'def'

    # Tab moves the focus from "&Yes" to "&No"; Enter then answers No:
    # nothing is written and the document is emptied.
    prompt_on_new
    key Tab Return
    wait_gone Scribane
    [[ $(cat "$target") == abc ]] || fail "Tab, Enter saved the document: the file holds \"$(cat "$target")\""

    # The letter alone answers: n is No.
    focus "$E2E_WINDOW"
    type_text 'x'
    prompt_on_new
    key n
    wait_gone Scribane

    # A shortcut command that fails runs once: the open dialog does not
    # come back after the error box.
    focus "$E2E_WINDOW"
    key ctrl+o
    answer_dialog "$OPEN_TITLE" "$E2E_WORK/absent.txt" >/dev/null
    box=$(wait_window Scribane)
    screenshot open_error.png
    focus "$box"
    key Return
    wait_gone Scribane
    expect_no_window "$OPEN_TITLE" 2

    # The same for a save into a folder that does not exist.
    focus "$E2E_WINDOW"
    key ctrl+s
    answer_dialog "$SAVE_TITLE" "$E2E_WORK/nulle/part.txt" >/dev/null
    box=$(wait_window Scribane)
    focus "$box"
    key Return
    wait_gone Scribane
    expect_no_window "$SAVE_TITLE" 2

    # Alt+F opens "&Fichier" at every use: Escape closes it, and the second
    # Alt+F with Q chooses Quitter (in "&Format", Q would do nothing). The
    # untitled document holds a letter: No once, and the program ends
    # without a second question.
    focus "$E2E_WINDOW"
    type_text 'y'
    key alt+f
    key Escape Escape
    key alt+f
    key q
    box=$(wait_window Scribane)
    screenshot save_prompt.png
    focus "$box"
    key alt+n
    expect_exit 0 5
}
