# shellcheck shell=bash
# On a screen smaller than the window, no window starts larger than the
# screen's available area: the first start on 800 x 600 is centred with its
# title bar and menu on the screen, and a stored size from a larger display
# (1502 x 1125, 5000 x 5000, 32767 x 32767) opens at the screen's size,
# wholly on it, and ends as fast as any other.

screen_size=800x600

# Sets the Int16 figures NAME=VALUE ... of Form1's record in FILE.
set_figures() {
    local file=$1 dump
    shift
    dump=$("$E2E_STREAM_TOOL" dump "$file") || fail "velmora-stream cannot read $file"
    python3 - "$file" "$dump" "$@" <<'EOF' || fail "cannot set the figures $* in $file"
import re, struct, sys
path, dump, figures = sys.argv[1], sys.argv[2], sys.argv[3:]
data = bytearray(open(path, "rb").read())
for figure in figures:
    name, value = figure.split("=")
    line = re.search(r"^([0-9A-F]+) +%s = Int16 " % name, dump, re.M)
    # The entry: the name's length, the name, the Int16 tag, the value.
    at = int(line.group(1), 16) + 1 + len(name) + 1
    data[at:at + 2] = struct.pack("<h", int(value))
open(path, "wb").write(bytes(data))
EOF
}

# Fails unless window WID's settled frame lies wholly on the 800 x 600
# screen at the size WIDTH x HEIGHT; WHAT names the start.
expect_on_screen() {
    local wid=$1 width=$2 height=$3 what=$4 f
    read -r -a f <<<"$(settled_frame "$wid")"
    log "$what: frame ${f[*]}"
    ((f[0] >= 0 && f[1] >= 0 && f[0] + f[2] <= 800 && f[1] + f[3] <= 600)) ||
        fail "$what: the frame ${f[*]} is not wholly on the 800 x 600 screen"
    [[ "${f[2]} ${f[3]}" == "$width $height" ]] || fail "$what: the frame is ${f[2]} x ${f[3]}, expected $width x $height"
}

small_screen() {
    local file=$E2E_WORK/Preserve/TForm1.sav figures started
    expect_on_screen "$E2E_WINDOW" 800 531 "the first start"
    key alt+f
    sleep 0.3
    screenshot first_start_menu.png
    key Escape Escape
    key alt+f
    key q
    expect_exit 0 10

    for figures in "Left=100 Top=50 Width=1502 Height=1125" "Width=5000 Height=5000" "Width=32767 Height=32767"; do
        # shellcheck disable=SC2086
        set_figures "$file" $figures
        start_editor
        E2E_WINDOW=$(wait_window "$UNTITLED_TITLE" "$START_TIMEOUT")
        expect_on_screen "$E2E_WINDOW" 800 600 "a start from $figures"
        screenshot "start_${figures// /_}.png"
        focus "$E2E_WINDOW"
        started=$SECONDS
        key alt+F4
        expect_exit 0 10
        ((SECONDS - started <= 2)) || fail "ending the run from $figures took $((SECONDS - started)) s"
        [[ "$(stored_figure "$file" Width) $(stored_figure "$file" Height)" == "800 600" ]] ||
            fail "the run from $figures stored $(stored_figure "$file" Width) x $(stored_figure "$file" Height)"
    done

    # Maximised, the memo fills the window; a file from a larger maximised
    # window starts maximised, and a double click on the title bar restores
    # it wholly on the screen, title bar included.
    start_editor
    E2E_WINDOW=$(wait_window "$UNTITLED_TITLE" "$START_TIMEOUT")
    x wmctrl -i -r "$E2E_WINDOW" -b add,maximized_vert,maximized_horz || fail "cannot maximise the window"
    sleep 0.5
    settled_frame "$E2E_WINDOW" >/dev/null
    expect_memo_fills "$E2E_WINDOW" maximised.png
    key alt+F4
    expect_exit 0 10
    set_figures "$file" Width=1502 Height=1125
    start_editor
    E2E_WINDOW=$(wait_window "$UNTITLED_TITLE" "$START_TIMEOUT")
    sleep 0.5
    expect_on_screen "$E2E_WINDOW" 800 600 "a maximised start from 1502 x 1125"
    expect_memo_fills "$E2E_WINDOW" maximised_start.png
    x xdotool mousemove 60 8 sleep 0.2 click --repeat 2 --delay 80 1 || fail "cannot double-click the title bar"
    sleep 0.5
    expect_on_screen "$E2E_WINDOW" 800 600 "restored by a double click after a maximised start"
    screenshot restored_after_maximised_start.png

    # Quit maximised from a normal frame that lies on the screen, and from
    # one whose lower edge the person left below it: after a maximised
    # start, a double click on the title bar restores the first exactly,
    # and the second wholly on the screen.
    local stored f g
    key alt+F4
    expect_exit 0 10
    for figures in "500 300 149 180 149 180" "500 450 149 180 149 125"; do
        read -r -a f <<<"$figures"
        start_editor
        E2E_WINDOW=$(wait_window "$UNTITLED_TITLE" "$START_TIMEOUT")
        settled_frame "$E2E_WINDOW" >/dev/null
        x xdotool windowsize --sync "$E2E_WINDOW" "${f[0]}" "${f[1]}" || fail "cannot resize the main window"
        x xdotool windowmove "$E2E_WINDOW" 150 200 || fail "cannot move the main window"
        read -r -a g <<<"$(settled_frame "$E2E_WINDOW")"
        [[ "${g[0]} ${g[1]}" == "${f[2]} ${f[3]}" ]] || fail "moved to ${g[*]}, expected ${f[2]} ${f[3]}"
        stored="${g[*]}"
        x wmctrl -i -r "$E2E_WINDOW" -b add,maximized_vert,maximized_horz || fail "cannot maximise the window"
        settled_frame "$E2E_WINDOW" >/dev/null
        focus "$E2E_WINDOW"
        key alt+F4
        expect_exit 0 10
        start_editor
        E2E_WINDOW=$(wait_window "$UNTITLED_TITLE" "$START_TIMEOUT")
        settled_frame "$E2E_WINDOW" >/dev/null
        x xdotool mousemove 60 8 sleep 0.2 click --repeat 2 --delay 80 1 || fail "cannot double-click the title bar"
        sleep 0.5
        expect_on_screen "$E2E_WINDOW" "${g[2]}" "${g[3]}" "restored after a maximised start from $stored"
        read -r -a g <<<"$(settled_frame "$E2E_WINDOW")"
        [[ "${g[0]} ${g[1]}" == "${f[4]} ${f[5]}" ]] ||
            fail "restored after a maximised start from $stored at ${g[*]}, expected ${f[4]} ${f[5]}"
        screenshot "restored_after_maximised_start_from_${stored// /_}.png"
        focus "$E2E_WINDOW"
        key alt+F4
        expect_exit 0 10
    done
}
