# shellcheck shell=bash
# Megabytes through the clipboards under the window manager: a text of
# another program's pasted with Ctrl+V, a middle click pasting the control's
# own large selection, and Ctrl+Z taking that paste back whole. Each time
# the saved file holds exactly what is expected.

# Waits up to twenty seconds for FILE to hold the bytes of EXPECTED (a file).
expect_same_file() {
    local deadline=$((SECONDS + 20))
    until cmp -s "$1" "$2" || ((SECONDS >= deadline)); do sleep 0.2; done
    cmp -s "$1" "$2" || fail "$1 ($(stat -c %s "$1") bytes) differs from $2 ($(stat -c %s "$2") bytes)"
}

large_clipboard() {
    local lines=$E2E_WORK/lignes.txt once=$E2E_WORK/une-fois.txt twice=$E2E_WORK/deux-fois.txt
    local target=$E2E_WORK/grand
    # About 12 MB of short lines with LF line ends, as another program
    # offers them; the memo holds them with CR LF.
    awk 'BEGIN { for (i = 0; i < 420000; i++) printf "ligne %d du presse-papiers\n", i }' >"$lines"
    sed 's/$/\r/' "$lines" >"$once"
    cat "$once" "$once" >"$twice"
    x xclip -i -selection clipboard <"$lines" || fail "xclip could not take the clipboard"

    key ctrl+v
    save_as "$target"
    wait_file "$target.txt"
    expect_same_file "$target.txt" "$once"

    # The whole text selected with the keys becomes the primary selection;
    # a middle click at the start of the first line pastes it there.
    key ctrl+a ctrl+Home
    x xdotool mousemove --window "$E2E_WINDOW" 5 30 click 2
    settle
    screenshot middle-click.png
    save_as "$target-2"
    wait_file "$target-2.txt"
    expect_same_file "$target-2.txt" "$twice"

    key ctrl+z
    save_as "$target-3"
    wait_file "$target-3.txt"
    expect_same_file "$target-3.txt" "$once"

    # The editor takes the clipboard back, which ends xclip.
    key ctrl+a ctrl+c
    screenshot after-undo.png
}
