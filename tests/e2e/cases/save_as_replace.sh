# shellcheck shell=bash
# Save As under a name typed without an extension, in a folder that already
# holds that name with ".txt": the question before replacing names the file
# that is written, lettre.txt. No, the default, goes back to the dialog and
# leaves the file as it was; Yes replaces it, and no file "lettre" appears.

prepare_case() {
    mkdir -p "$E2E_WORK/docs"
    printf 'Ancien' >"$E2E_WORK/docs/lettre.txt"
}

# Waits up to five seconds until COUNT visible windows are named TITLE.
wait_window_count() {
    local title=$1 count=$2 deadline
    deadline=$((SECONDS + 5))
    while (($(x xdotool search --onlyvisible --name "^${title}\$" 2>/dev/null | wc -l) != count)); do
        ((SECONDS < deadline)) || fail "not $count windows named \"$title\" within 5 s: $(list_windows)"
        sleep 0.1
    done
}

save_as_replace() {
    local dialog target=$E2E_WORK/docs/lettre
    type_text 'Nouveau'
    key ctrl+s
    dialog=$(answer_dialog "$SAVE_TITLE" "$target")
    # The question is captioned as its dialog is: two windows of that name.
    wait_window_count "$SAVE_TITLE" 2
    screenshot replace_question.png
    key Return
    wait_window_count "$SAVE_TITLE" 1
    [[ $(cat "$target.txt") == Ancien ]] || fail "No replaced lettre.txt"

    focus "$dialog"
    key Return
    wait_window_count "$SAVE_TITLE" 2
    key alt+o
    wait_gone "$SAVE_TITLE"
    expect_file "$target.txt" Nouveau
    [[ ! -e $target ]] || fail "a file \"lettre\" was written beside lettre.txt"
}
