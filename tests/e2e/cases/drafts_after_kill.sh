# shellcheck shell=bash
# kill -9 gives the program no chance at all: what saves the text is the
# draft written about two seconds after the typing stopped. The next start
# offers it, Oui brings it back as an untitled unsaved document, and a close
# then asks to save it. A draft is written only when the text changed.

# shellcheck source=../draft_steps.sh
source "$(dirname "${BASH_SOURCE[0]}")/../draft_steps.sh"

drafts_after_kill() {
    local drafts=$E2E_WORK/Drafts draft stamp
    type_text 'tape avant la panne'
    key Return
    type_text 'seconde ligne'
    compgen -G "$drafts/*.draft" >/dev/null && fail "a draft while the person is still typing"
    sleep 3.5
    draft=$(compgen -G "$drafts/*.draft" | head -1)
    [[ -n $draft ]] || fail "no draft after two seconds of quiet: $(ls -la "$drafts")"
    stamp=$(stat -c %Y.%N "$draft")
    sleep 3
    [[ $(stat -c %Y.%N "$draft") == "$stamp" ]] || fail "the draft was written again with no change of the text"

    kill -KILL "$E2E_PID"
    wait_exit "$E2E_PID" 5

    start_editor
    answer_offer o offer.png
    # An untitled text comes back under the title of a new document.
    E2E_WINDOW=$(wait_window "Sans titre - Scribane")
    focus "$E2E_WINDOW"
    # An unsaved document: the close asks, naming the untitled marker.
    key alt+f
    key q
    focus "$(wait_window 'Scribane')"
    screenshot close_asks.png
    key y
    answer_dialog "$SAVE_TITLE" "$E2E_WORK/repris.txt" >/dev/null
    wait_gone "$SAVE_TITLE"
    expect_file "$E2E_WORK/repris.txt" $'tape avant la panne\r\nseconde ligne'
    focus "$E2E_WINDOW"
    key alt+f
    key q
    expect_exit 0 10
    compgen -G "$drafts/*.draft" >/dev/null && fail "a draft is left after a run that ended as usual: $(ls "$drafts")"
    return 0
}
