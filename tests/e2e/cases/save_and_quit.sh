# shellcheck shell=bash
# Typing a letter, saving it with Ctrl+S under a typed name, then quitting:
# the file holds the text with CR LF line ends and ".txt" added to the name,
# and Fichier > Quitter ends the run without a question, since nothing is
# left unsaved.

save_and_quit() {
    local target expected
    type_text 'Bonjour,'
    key Return
    type_text 'ceci est une lettre.'

    # Ctrl+S is Save As: the save dialog comes even for a new document. The
    # name field proposes the start of the text; a person selects it all and
    # types the path over it.
    key ctrl+s
    focus "$(wait_window "$SAVE_TITLE")"
    screenshot save_dialog.png
    target=$E2E_WORK/lettre
    answer_dialog "$SAVE_TITLE" "$target" >/dev/null
    wait_gone "$SAVE_TITLE"
    wait_file "$target.txt"

    [[ ! -e $target ]] || fail "the file was written as $target, without .txt"
    expected=$'Bonjour,\r\nceci est une lettre.'
    expect_file "$target.txt" "$expected"
    # Saving leaves the title as it was.
    [[ $(window_name "$E2E_WINDOW") == "$UNTITLED_TITLE" ]] ||
        fail "the title became \"$(window_name "$E2E_WINDOW")\" after saving"

    # Alt+F opens "&Fichier", Q chooses "&Quitter": the text was saved, so
    # no prompt comes and the program ends.
    focus "$E2E_WINDOW"
    key alt+f
    key q
    expect_exit 0 10
}

