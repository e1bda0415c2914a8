# shellcheck shell=bash
# A damaged preservation file: the editor shows the "Application Error" box
# before any main window, names the error, its kind, the program and the
# preservation file on standard error, ends with exit code 1 once the box is
# answered, and leaves the file as it was.

expect_no_main_window=1

# The window's record with a text where the font height, an integer, goes.
DAMAGED_MESSAGE='Error reading Form1.Font.Height: Invalid property value'

prepare_case() {
    mkdir -p "$E2E_WORK/Preserve"
    printf 'TPF0\x06TForm1\x05Form1\x0bFont.Height\x06\x01x\x00\x00' >"$E2E_WORK/Preserve/TForm1.sav"
    cp "$E2E_WORK/Preserve/TForm1.sav" "$E2E_WORK/damaged.sav"
}

preserve_damaged() {
    local box id name last before
    box=$(wait_window "Application Error" "$START_TIMEOUT")
    log "error box $box"
    # Qt keeps an unnamed helper window mapped; any named one besides the
    # box would be a window shown before the failure.
    for id in $(x xdotool search --onlyvisible --pid "$E2E_PID" 2>/dev/null); do
        name=$(x xdotool getwindowname "$id" 2>/dev/null || true)
        [[ -z $name || $name == "Application Error" ]] || fail "a window \"$name\" is visible beside the error box"
    done
    screenshot preserve_damaged.png

    focus "$box"
    key Return
    expect_exit 1 10

    last=$(tail -n 1 "$E2E_WORK/editor.log")
    [[ $last == "Application Error: $DAMAGED_MESSAGE." ]] ||
        fail "the last line on standard error is \"$last\""
    before=$(tail -n 2 "$E2E_WORK/editor.log" | head -n 1)
    [[ $before == "velmora: preservation file $E2E_WORK/Preserve/TForm1.sav" ]] ||
        fail "standard error does not name the preservation file: \"$before\""
    # The kind of failure, the program file and where in the file the read
    # failed come before: the font height's entry starts at byte 17.
    grep -qx "Application Error: The preservation file cannot be read: .*" "$E2E_WORK/editor.log" ||
        fail "standard error does not tell the kind of failure"
    grep -qxF "Program: $E2E_PROGRAM" "$E2E_WORK/editor.log" || fail "standard error does not name the program file"
    grep -qxF "Found at byte 17 of the preservation file." "$E2E_WORK/editor.log" ||
        fail "standard error does not tell where the read failed"
    cmp -s "$E2E_WORK/damaged.sav" "$E2E_WORK/Preserve/TForm1.sav" || fail "the damaged file was changed"
}
