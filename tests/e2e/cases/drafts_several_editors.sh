# shellcheck shell=bash
# Several editors end at once with unsaved text (two told to end, one
# killed): the two told to end leave no lock file. Started again together,
# each editor asks about a draft of its own while the others ask about
# theirs, none holding back the drafts it is not asking about; after Non the
# box says where the text went. Two editors that took a text back and end
# leave it to one editor started alone, which offers both, one after the
# other: in the end every text typed is in a file of its own.

# The window of editor PID named exactly TITLE, waiting up to 10 s.
window_of() {
    local pid=$1 title=$2 deadline=$((SECONDS + 10)) id
    while :; do
        id=$(x xdotool search --all --onlyvisible --pid "$pid" --name "^${title}\$" 2>/dev/null | head -1 || true)
        [[ -n $id ]] && { echo "$id"; return 0; }
        ((SECONDS < deadline)) || fail "no window \"$title\" from editor $pid within 10 s: $(list_windows)"
        sleep 0.1
    done
}

# Answers editor PID's box with KEY; a Non is followed by the box telling
# where the text went, which is checked in the screenshot NAME and closed.
answer_box_of() {
    local pid=$1 answer=$2 name=${3:-}
    focus "$(window_of "$pid" Scribane)"
    key "$answer"
    if [[ $answer == n ]]; then
        focus "$(window_of "$pid" Scribane)"
        screenshot "$name"
        key Return
    fi
}

drafts_several_editors() {
    local drafts=$E2E_WORK/Drafts pids=() pid text kept=() n
    # Three editors, each with text of its own, none offered another's.
    for text in premier deuxieme troisieme; do
        [[ $text == premier ]] || start_editor
        pid=$E2E_PID
        pids+=("$pid")
        focus "$(window_of "$pid" "$UNTITLED_TITLE")"
        type_text "texte $text"
    done
    sleep 3.5
    [[ $(compgen -G "$drafts/*.draft" | wc -l) == 3 ]] || fail "not three drafts: $(ls "$drafts")"
    [[ -z $(x xdotool search --all --onlyvisible --name '^Scribane$' 2>/dev/null) ]] ||
        fail "a running editor's draft was offered"
    kill -TERM "${pids[0]}" "${pids[1]}"
    kill -KILL "${pids[2]}"
    for pid in "${pids[@]}"; do wait_exit "$pid" 10; done
    for pid in "${pids[@]:0:2}"; do
        compgen -G "$drafts/$pid-*.lock" >/dev/null && fail "editor $pid ended by SIGTERM left its lock file"
    done

    # Started again together: each is offered a draft while the others ask.
    pids=()
    for n in 1 2 3; do
        start_editor
        pids+=("$E2E_PID")
        window_of "$E2E_PID" Scribane >/dev/null
    done
    screenshot three_asking.png
    answer_box_of "${pids[0]}" o
    answer_box_of "${pids[1]}" n kept_where.png
    answer_box_of "${pids[2]}" o
    # Nothing more to offer: the one refused is aside, the two taken are
    # their editors' own.
    sleep 0.5
    [[ -z $(x xdotool search --all --onlyvisible --name '^Scribane$' 2>/dev/null) ]] ||
        fail "a box still open: $(list_windows)"
    [[ $(compgen -G "$drafts/Textes gardés/*" | wc -l) == 1 ]] || fail "not one text aside: $(ls -R "$drafts")"

    # The two that took a text back end; one editor started alone offers
    # both, one after the other, and Non to each puts it aside.
    kill -TERM "${pids[0]}" "${pids[2]}"
    wait_exit "${pids[0]}" 10
    wait_exit "${pids[2]}" 10
    kill -TERM "${pids[1]}"
    wait_exit "${pids[1]}" 10
    start_editor
    answer_box_of "$E2E_PID" n kept_first.png
    answer_box_of "$E2E_PID" n kept_second.png
    window_of "$E2E_PID" "$UNTITLED_TITLE" >/dev/null
    sleep 0.5
    [[ -z $(x xdotool search --all --onlyvisible --name '^Scribane$' 2>/dev/null) ]] ||
        fail "a third box at a start with two drafts: $(list_windows)"
    for text in "$drafts/Textes gardés/"*; do kept+=("$(cat "$text")"); done
    [[ $(printf '%s\n' "${kept[@]}" | sort | tr '\n' ' ') == 'texte deuxieme texte premier texte troisieme ' ]] ||
        fail "the texts kept aside are: ${kept[*]}"
    focus "$(window_of "$E2E_PID" "$UNTITLED_TITLE")"
    key alt+f
    key q
    expect_exit 0 10
    compgen -G "$drafts/*.draft" >/dev/null && fail "a draft is left: $(ls "$drafts")"
    return 0
}
