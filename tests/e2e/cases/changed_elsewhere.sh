# shellcheck shell=bash
# Save after another program changed the document's file, then after it
# deleted it: each time the editor asks first, naming the file. No (Enter,
# the default) leaves the other program's file as it is; Yes to the second
# question writes the document at its old path, and the quit that follows
# asks nothing.

prepare_case() {
    mkdir -p "$E2E_WORK/docs"
    printf 'Premier' >"$E2E_WORK/docs/note.txt"
}

# Fichier > Enregistrer, by its access letters.
choose_save() {
    focus "$E2E_WINDOW"
    key alt+f
    key e
}

changed_elsewhere() {
    local box file=$E2E_WORK/docs/note.txt
    open_file "$file"
    wait_window 'note.txt - Scribane' >/dev/null
    focus "$E2E_WINDOW"
    key ctrl+End
    type_text ' et second'

    printf 'Autre programme' >"$file"
    choose_save
    box=$(wait_window Scribane)
    screenshot changed_question.png
    focus "$box"
    key Return
    wait_gone Scribane
    [[ $(cat "$file") == 'Autre programme' ]] || fail "No wrote over the other program's change: $(cat "$file")"

    rm "$file"
    choose_save
    box=$(wait_window Scribane)
    screenshot gone_question.png
    focus "$box"
    key y
    wait_gone Scribane
    # The save writes in the background: the file comes a moment later.
    expect_file "$file" 'Premier et second'

    focus "$E2E_WINDOW"
    key alt+f
    key q
    expect_exit 0 10
}
