# shellcheck shell=bash
# The X server goes away under the editor: nothing can be shown or asked any
# more, so the run writes the draft and the preservation file and ends, as
# after SIGTERM, instead of dying with the display.

drafts_display_lost() {
    type_text 'ecran perdu'
    kill -TERM "$XVFB_PID"
    expect_exit 0 10
    compgen -G "$E2E_WORK/Drafts/*.draft" >/dev/null || fail "no draft after the display was lost"
    grep -q 'ecran perdu' "$E2E_WORK"/Drafts/*.draft || fail "the draft does not hold the text"
    compgen -G "$E2E_WORK/Drafts/*.lock" >/dev/null && fail "the ended run left its lock file: $(ls "$E2E_WORK/Drafts")"
    [[ -f $E2E_WORK/Preserve/TForm1.sav ]] || fail "no preservation file after the display was lost"
}
