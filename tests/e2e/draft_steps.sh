# shellcheck shell=bash
# Steps shared by the cases of drafts (drafts_after_kill, drafts_after_sigterm,
# drafts_window_destroyed): answering the offer of a draft at the next start.

# The one box the start asks with, its text checked in the screenshot NAME;
# after Non, the box that tells where the text went, in NAME's kept_ twin.
answer_offer() {
    local box
    box=$(wait_window 'Scribane' 10)
    screenshot "$2"
    focus "$box"
    key "$1"
    if [[ $1 == n ]]; then
        box=$(wait_window 'Scribane')
        screenshot "kept_$2"
        focus "$box"
        key Return
    fi
    wait_gone 'Scribane'
}
