# shellcheck shell=bash
# Another program destroys the main window (xdotool windowclose): the run
# ends as after SIGTERM, writing the draft and the preservation file, instead
# of going on without a window; the next start offers the text back.

# shellcheck source=../draft_steps.sh
source "$(dirname "${BASH_SOURCE[0]}")/../draft_steps.sh"

drafts_window_destroyed() {
    type_text 'fenetre perdue'
    x xdotool windowclose "$E2E_WINDOW" || fail "xdotool windowclose failed"
    expect_exit 0 10
    compgen -G "$E2E_WORK/Drafts/*.draft" >/dev/null || fail "no draft after the window was destroyed"
    compgen -G "$E2E_WORK/Drafts/*.lock" >/dev/null && fail "the ended run left its lock file: $(ls "$E2E_WORK/Drafts")"
    [[ -f $E2E_WORK/Preserve/TForm1.sav ]] || fail "no preservation file after the window was destroyed"

    start_editor
    answer_offer o offer.png
    # An untitled text comes back under the title of a new document.
    E2E_WINDOW=$(wait_window "Sans titre - Scribane")
    focus "$E2E_WINDOW"
    save_as "$E2E_WORK/repris.txt"
    wait_file "$E2E_WORK/repris.txt"
    cmp -s "$E2E_WORK/repris.txt" <(printf 'fenetre perdue') ||
        fail "the text taken back is $(od -An -c "$E2E_WORK/repris.txt" | tr -s ' ')"
    focus "$E2E_WINDOW"
    key alt+f
    key q
    expect_exit 0 10
}
