# shellcheck shell=bash
# A preservation file whose window no one could reach: a size below the
# usable minimum (Width -100, Height 0) at a place left from a monitor that
# is gone (3000, 2000 on a 1280 x 1024 screen). The window comes up on the
# screen at the smallest usable size, and Alt+F4 and Quit still reach it.

# The smallest usable outer size the editor mends a window to.
MINIMUM_SIZE="200 120"

# Writes the 16-bit figure NAME of Form1's record in FILE as VALUE (the
# record holds each as a 16-bit integer after its name and type byte).
patch_figure() {
    local file=$1 name=$2 value=$3 dump line offset
    dump=$("$E2E_STREAM_TOOL" dump "$file" 2>/dev/null) || fail "velmora-stream cannot read $file"
    line=$(grep -m1 -E "^[0-9A-F]+ +$name = Int16 " <<<"$dump") || fail "no 16-bit $name in $file"
    offset=$((16#${line%% *} + 1 + ${#name} + 1))
    value=$((value & 0xFFFF))
    printf "$(printf '\\x%02x\\x%02x' $((value & 0xFF)) $((value >> 8)))" |
        dd of="$file" bs=1 seek="$offset" conv=notrunc status=none
}

preserve_unusable() {
    local file=$E2E_WORK/Preserve/TForm1.sav frame
    # A first run writes the file; the figures are then made unusable.
    key alt+f
    key q
    expect_exit 0 10
    patch_figure "$file" Left 3000
    patch_figure "$file" Top 2000
    patch_figure "$file" Width -100
    patch_figure "$file" Height 0
    [[ $(stored_figure "$file" Width) == -100 && $(stored_figure "$file" Left) == 3000 ]] ||
        fail "the figures were not written into $file"

    start_editor
    E2E_WINDOW=$(wait_window "$UNTITLED_TITLE" "$START_TIMEOUT")
    read -r -a frame <<<"$(settled_frame "$E2E_WINDOW")"
    screenshot preserve_unusable.png
    log "the window came up at ${frame[*]}"
    [[ "${frame[2]} ${frame[3]}" == "$MINIMUM_SIZE" ]] ||
        fail "the window is ${frame[2]}x${frame[3]}, expected the usable minimum ${MINIMUM_SIZE/ /x}"
    ((frame[0] >= 0 && frame[1] >= 0 && frame[0] + frame[2] <= 1280 && frame[1] + frame[3] <= 1024)) ||
        fail "the window at ${frame[*]} is not wholly on the 1280 x 1024 screen"

    # A person can close it.
    focus "$E2E_WINDOW"
    key alt+F4
    expect_exit 0 10
}
