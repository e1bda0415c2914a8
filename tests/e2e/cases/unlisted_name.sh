# shellcheck shell=bash
# A file whose name is not UTF-8 (caf\xE9.txt, from an older system) in the
# open dialog under the window manager: it shows, under its code-page reading
# "café.txt", in the list below the folder's; chosen there from the keyboard,
# it opens, the title reads "café.txt - Scribane", and Save writes it back
# under its own name.

prepare_case() {
    mkdir -p "$E2E_WORK/docs"
    printf 'Menu du jour' >"$E2E_WORK/docs/caf"$'\xE9'".txt"
    printf 'Autre' >"$E2E_WORK/docs/autre.txt"
}

unlisted_name() {
    local file=$E2E_WORK/docs/caf$'\xE9'.txt
    # The folder typed and Enter: the dialog goes there.
    key ctrl+o
    answer_dialog "$OPEN_TITLE" "$E2E_WORK/docs/" >/dev/null
    screenshot unlisted_shown.png
    # Alt+U goes to the list of such names, Enter opens the one there.
    key alt+u
    key Return
    wait_gone "$OPEN_TITLE"
    wait_window 'café.txt - Scribane' >/dev/null
    screenshot opened.png

    focus "$E2E_WINDOW"
    key ctrl+End
    type_text ' et du soir'
    key alt+f
    key e
    expect_file "$file" 'Menu du jour et du soir'
    [[ $(ls "$E2E_WORK/docs" | wc -l) == 2 ]] || fail "the folder holds $(ls "$E2E_WORK/docs" | od -c)"

    key alt+f
    key q
    expect_exit 0 10
}
