# shellcheck shell=bash
# SIGTERM (and SIGHUP) ends the run without a question: the unsaved text goes into a
# draft and the preservation file is written, and the next start offers the
# text back. Oui brings it back byte for byte (a zero byte and a no-break
# space from the opened file, the typing after them) as an unsaved document
# of the file's name;
# the next time, Non puts it aside in a file that holds it, and the start
# goes on as usual.

# shellcheck source=../draft_steps.sh
source "$(dirname "${BASH_SOURCE[0]}")/../draft_steps.sh"

prepare_case() {
    printf 'un\0deux\xA0\r\n' >"$E2E_WORK/doc.txt"
}

drafts_after_sigterm() {
    local drafts=$E2E_WORK/Drafts kept expected
    open_file "$E2E_WORK/doc.txt"
    wait_window 'doc.txt - Scribane' >/dev/null
    key ctrl+End
    type_text 'trois quatre'
    [[ -f $E2E_WORK/Preserve/TForm1.sav ]] && fail "a preservation file before the end"

    kill -TERM "$E2E_PID"
    expect_exit 0 10
    [[ -f $E2E_WORK/Preserve/TForm1.sav ]] || fail "SIGTERM wrote no preservation file"
    compgen -G "$drafts/*.draft" >/dev/null || fail "SIGTERM left no draft in $drafts: $(ls -la "$drafts")"
    [[ $(stat -c %a "$drafts"/*.draft) == 600 ]] || fail "the draft is not the owner's alone"

    start_editor
    answer_offer o offer_oui.png
    E2E_WINDOW=$(wait_window 'doc.txt - Scribane')
    focus "$E2E_WINDOW"
    screenshot taken_back.png
    # Saved under another name, the text is the one that was on screen.
    save_as "$E2E_WORK/back.txt"
    # (A shell string cannot hold the zero byte: printf writes it.)
    wait_file "$E2E_WORK/back.txt"
    cmp -s "$E2E_WORK/back.txt" <(printf 'un\0deux\xA0\r\ntrois quatre') ||
        fail "the text taken back is $(od -An -c "$E2E_WORK/back.txt" | tr -s ' ')"
    # Saved: the draft is gone, and the run ends without a question.
    local deadline=$((SECONDS + 5))
    while compgen -G "$drafts/*.draft" >/dev/null; do
        ((SECONDS < deadline)) || fail "a draft is left after the save: $(ls "$drafts")"
        sleep 0.05
    done
    key alt+f
    key q
    expect_exit 0 10

    # Once more, answered Non: the text waits in a file of its own. The
    # title is the one the last run ended with, as after every start.
    start_editor
    E2E_WINDOW=$(wait_window 'doc.txt - Scribane' 10)
    focus "$E2E_WINDOW"
    type_text 'garde pour plus tard'
    # SIGHUP (the terminal closed) is the same end.
    kill -HUP "$E2E_PID"
    expect_exit 0 10
    start_editor
    answer_offer n offer_non.png
    E2E_WINDOW=$(wait_window 'doc.txt - Scribane')
    kept=$(compgen -G "$drafts/Textes gardés/*" | head -1)
    [[ -n $kept ]] || fail "Non left no text in $drafts: $(ls -R "$drafts")"
    cmp -s "$kept" <(printf 'garde pour plus tard') || fail "the text kept aside is $(od -An -c "$kept" | tr -s ' ')"
    compgen -G "$drafts/*.draft" >/dev/null && fail "the draft is still offered after Non: $(ls "$drafts")"
    focus "$E2E_WINDOW"
    key alt+f
    key q
    expect_exit 0 10
}
