# shellcheck shell=bash
# Typing a letter, saving it with Ctrl+S under a typed name, then quitting:
# the file holds the text with CR LF line ends and ".txt" added to the name,
# and Fichier > Quitter ends the run without a question, since nothing is
# left unsaved.

SAVE_TITLE='Enregistrer sous'

save_and_quit() {
    local dialog target expected
    type_text 'Bonjour,'
    key Return
    type_text 'ceci est une lettre.'

    # Ctrl+S is Save As: the save dialog comes even for a new document.
    key ctrl+s
    dialog=$(wait_window "$SAVE_TITLE")
    focus "$dialog"
    screenshot save_dialog.png
    # The name field proposes the start of the text; a person selects it all
    # and types the path over it.
    target=$E2E_WORK/lettre
    key ctrl+a
    type_text "$target"
    key Return
    wait_gone "$SAVE_TITLE"
    wait_file "$target.txt"

    [[ -f $target.txt ]] || fail "no file $target.txt after saving (folder: $(ls "$E2E_WORK"))"
    [[ ! -e $target ]] || fail "the file was written as $target, without .txt"
    expected=$'Bonjour,\r\nceci est une lettre.'
    cmp -s "$target.txt" <(printf '%s' "$expected") ||
        fail "the file holds $(od -An -c "$target.txt" | tr -s ' '), expected CR LF between the lines"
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

