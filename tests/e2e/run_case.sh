#!/usr/bin/env bash
# Runs one end-to-end case against a real editor window.
#
#   run_case.sh CASE EXECUTABLE
#
# Each case gets a fresh folder with its own copy of the executable (the editor
# keeps its Preserve/ folder beside its own program file, so no case sees
# another's settings), its own Xvfb display with the openbox window manager on
# it, as on a person's desktop, and the editor started there. Once the untitled
# main window is up, the function CASE from cases/CASE.sh runs; it drives the
# window with the helpers below and fails through `fail`.
#
# A case file may also define `prepare_case`, run before the editor starts
# (E2E_WORK is the program folder, so Preserve/ goes there), and set
# `expect_no_main_window=1` when the editor is not to show its main window:
# CASE then runs as soon as the editor is started. `start_editor` starts the
# editor again after a case has ended it. A case that must see the bare X
# server, with no window manager, sets `bare_server=1`. A case may set
# `screen_size` (WIDTHxHEIGHT, 1280x1024 unless set) and define
# `prepare_display`, run once the X server is up and before the window
# manager starts (to split the screen into monitors, say).
#
# Environment:
#   E2E_OUT   folder for screenshots and logs kept after the run
#             (default: the case's temporary folder, removed on success)
#   E2E_KEEP  set to 1 to keep the temporary folder even on success
#   E2E_STREAM_TOOL  velmora-stream, for cases that read a preservation file
set -euo pipefail

HERE=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
readonly HERE

# The untitled caption of the main window, trailing blank included.
readonly UNTITLED_TITLE='Sans titre - Scribane '
# The captions of the editor's dialogs, for every case. (Message boxes are
# captioned "Scribane", the find window's question "Confirm".)
SAVE_TITLE='Enregistrer sous'
OPEN_TITLE='Ouvrir'
GOTO_TITLE='Attiender la ligne'
ABOUT_TITLE='A propos de Scribane'
FIND_TITLE='Rechercher'
REPLACE_TITLE='Remplacer'
readonly START_TIMEOUT=15       # seconds for the main window to appear
readonly XVFB_TIMEOUT=10        # seconds for Xvfb to report its display
readonly XVFB_ATTEMPTS=5        # Xvfb starts tried before the case gives up
readonly WM_TIMEOUT=10          # seconds for the window manager to take over
readonly TOOL_TIMEOUT=5         # seconds any single X tool may take

E2E_OUT=${E2E_OUT:-}
E2E_CASE=${1:-}
E2E_EXECUTABLE=${2:-}
E2E_WORK=
E2E_DISPLAY=
E2E_PID=
E2E_WINDOW=
E2E_EXIT_CODE=
XVFB_PID=
WM_PID=
FAILED=1

log() { echo "e2e[$E2E_CASE]: $*" >&2; }

# Ends the case with a message that names the step that went wrong.
fail() {
    log "FAIL: $*"
    exit 1
}

# --- processes --------------------------------------------------------------

# True while the process is alive; a zombie (exited but not yet waited for)
# counts as gone.
process_running() {
    local stat
    stat=$(cat "/proc/$1/stat" 2>/dev/null) || return 1
    stat=${stat##*) }
    [[ ${stat%% *} != Z ]]
}

# Ends a process we started, politely first, and reaps it.
stop_process() {
    local pid=$1 waited=0
    [[ -n $pid ]] || return 0
    if process_running "$pid"; then
        kill -TERM "$pid" 2>/dev/null || true
        while process_running "$pid" && ((waited < 20)); do
            sleep 0.1
            waited=$((waited + 1))
        done
        if process_running "$pid"; then
            kill -KILL "$pid" 2>/dev/null || true
        fi
    fi
    wait "$pid" 2>/dev/null || true
}

cleanup() {
    local status=$? code=0
    trap - EXIT INT TERM
    if ((FAILED)) && [[ -n $E2E_DISPLAY && -n $E2E_OUT ]] && process_running "$XVFB_PID"; then
        log "windows on the display: $(list_windows)"
        DISPLAY=$E2E_DISPLAY timeout "$TOOL_TIMEOUT" import -window root "$E2E_OUT/failure.png" 2>/dev/null &&
            log "screenshot at the failure: $E2E_OUT/failure.png"
    fi
    if [[ -n $E2E_PID ]] && ! process_running "$E2E_PID"; then
        wait "$E2E_PID" 2>/dev/null || code=$?
        log "the editor had ended with exit code $code"
        E2E_PID=
    fi
    stop_process "$E2E_PID"
    stop_process "$WM_PID"
    stop_process "$XVFB_PID"
    if [[ -n $E2E_WORK && -d $E2E_WORK ]]; then
        if ((FAILED)) || [[ ${E2E_KEEP:-0} == 1 ]]; then
            log "kept the case's folder: $E2E_WORK"
            if ((FAILED)) && [[ -s $E2E_WORK/editor.log ]]; then
                log "editor output:"
                sed 's/^/    /' "$E2E_WORK/editor.log" >&2
            fi
        else
            rm -rf "$E2E_WORK"
        fi
    fi
    exit "$status"
}

# Waits up to TIMEOUT seconds for PID to end and sets E2E_EXIT_CODE to its
# exit code; fails the case when it is still running by then. PID must be a
# child of this shell (E2E_PID is).
wait_exit() {
    local pid=$1 timeout=$2 deadline
    deadline=$((SECONDS + timeout))
    while process_running "$pid"; do
        ((SECONDS < deadline)) || fail "process $pid did not exit within ${timeout} s"
        sleep 0.1
    done
    E2E_EXIT_CODE=0
    wait "$pid" || E2E_EXIT_CODE=$?
    [[ $pid == "$E2E_PID" ]] && E2E_PID=
    return 0
}

# Fails unless the editor exits within TIMEOUT seconds with exit code CODE.
expect_exit() {
    local code=$1 timeout=$2
    wait_exit "$E2E_PID" "$timeout"
    [[ $E2E_EXIT_CODE == "$code" ]] || fail "the editor exited with code $E2E_EXIT_CODE, expected $code"
}

# --- X tools ----------------------------------------------------------------

# Runs an X client on the case's display, bounded in time.
x() {
    DISPLAY=$E2E_DISPLAY timeout "$TOOL_TIMEOUT" "$@"
}

# Prints the id of the first visible window whose name is exactly TITLE,
# waiting up to TIMEOUT seconds (default 5). Fails when none appears or when
# the editor ends meanwhile.
wait_window() {
    local title=$1 timeout=${2:-5} deadline pattern ids
    # Escape the regular-expression characters so the title matches literally.
    pattern=$(printf '%s' "$title" | sed 's/[][\.*^$+?(){}|/]/\\&/g')
    deadline=$((SECONDS + timeout))
    while :; do
        ids=$(x xdotool search --onlyvisible --name "^${pattern}\$" 2>/dev/null || true)
        if [[ -n $ids ]]; then
            echo "${ids%%$'\n'*}"
            return 0
        fi
        if [[ -n $E2E_PID ]] && ! process_running "$E2E_PID"; then
            fail "the editor ended before a window named \"$title\" appeared"
        fi
        ((SECONDS < deadline)) || fail "no window named \"$title\" within ${timeout} s"
        sleep 0.1
    done
}

# Waits up to five seconds for the window named TITLE to be closed or hidden.
wait_gone() {
    local title=$1 deadline
    deadline=$((SECONDS + 5))
    while x xdotool search --onlyvisible --name "^${title}\$" >/dev/null 2>&1; do
        ((SECONDS < deadline)) || fail "the window \"$title\" is still open"
        sleep 0.1
    done
}

# Fails when a window named TITLE shows up within SECONDS seconds.
expect_no_window() {
    local title=$1 seconds=$2 deadline
    deadline=$((SECONDS + seconds))
    while ((SECONDS < deadline)); do
        if x xdotool search --onlyvisible --name "^${title}\$" >/dev/null 2>&1; then
            fail "a window \"$title\" came up"
        fi
        sleep 0.1
    done
}

# Prints the names of the visible windows, quoted, for failure messages.
list_windows() {
    local id names=()
    for id in $(x xdotool search --onlyvisible --name '' 2>/dev/null); do
        names+=("\"$(x xdotool getwindowname "$id" 2>/dev/null)\"")
    done
    echo "${names[*]:-none}"
}

# Prints "X Y WIDTH HEIGHT" of window WID's client area, X and Y on the
# screen, as the X server has it.
window_client() {
    local wid=$1 info line x="" y="" w="" h=""
    info=$(x xwininfo -id "$wid") || fail "cannot read the geometry of window $wid"
    while IFS= read -r line; do
        case $line in
        *"Absolute upper-left X:"*) x=${line##*: } ;;
        *"Absolute upper-left Y:"*) y=${line##*: } ;;
        *"Width:"*) w=${line##*: } ;;
        *"Height:"*) h=${line##*: } ;;
        esac
    done <<<"$info"
    [[ -n $x && -n $y && -n $w && -n $h ]] || fail "no geometry in xwininfo's answer for window $wid: $info"
    echo "$x $y $w $h"
}

# Prints "LEFT RIGHT TOP BOTTOM", the frame the window manager draws around
# window WID (_NET_FRAME_EXTENTS); "0 0 0 0" on a bare server.
frame_extents() {
    local wid=$1 value
    value=$(x xprop -id "$wid" _NET_FRAME_EXTENTS 2>/dev/null || true)
    if [[ $value =~ =\ *([0-9]+),\ *([0-9]+),\ *([0-9]+),\ *([0-9]+) ]]; then
        echo "${BASH_REMATCH[1]} ${BASH_REMATCH[2]} ${BASH_REMATCH[3]} ${BASH_REMATCH[4]}"
    else
        echo "0 0 0 0"
    fi
}

# Prints "X Y WIDTH HEIGHT" of window WID's outer frame, title bar and
# borders included: what a person sees, and what the editor stores.
window_frame() {
    local client extents
    read -r -a client <<<"$(window_client "$1")"
    read -r -a extents <<<"$(frame_extents "$1")"
    echo "$((client[0] - extents[0])) $((client[1] - extents[2])) \
$((client[2] + extents[0] + extents[1])) $((client[3] + extents[2] + extents[3]))"
}

# Prints "WIDTH HEIGHT" of window WID's outer frame.
window_size() {
    local frame
    read -r -a frame <<<"$(window_frame "$1")"
    echo "${frame[2]} ${frame[3]}"
}

# Prints "X Y" of the top-left corner of window WID's outer frame.
window_position() {
    local frame
    read -r -a frame <<<"$(window_frame "$1")"
    echo "${frame[0]} ${frame[1]}"
}

# Waits up to five seconds for window WID's outer frame to hold still for
# half a second (the window manager places and frames a window after it is
# mapped), then prints it as window_frame does.
settled_frame() {
    local wid=$1 last="" now stable=0 deadline
    deadline=$((SECONDS + 5))
    while ((stable < 5)); do
        now=$(window_frame "$wid")
        if [[ $now == "$last" ]]; then
            stable=$((stable + 1))
        else
            stable=0
            last=$now
        fi
        ((SECONDS < deadline)) || break
        sleep 0.1
    done
    echo "$last"
}

# Prints the figure NAME ("Left", "Top", "Width", "Height") of Form1's
# record in the preservation file FILE.
stored_figure() {
    local file=$1 name=$2 dump line
    [[ -n ${E2E_STREAM_TOOL:-} ]] || fail "E2E_STREAM_TOOL does not name velmora-stream"
    dump=$("$E2E_STREAM_TOOL" dump "$file" 2>/dev/null) || fail "velmora-stream cannot read $file"
    line=$(grep -m1 -E "^[0-9A-F]+ +$name = " <<<"$dump") || fail "no $name in $file"
    echo "${line##* }"
}

# Prints the name (title) of window WID.
window_name() {
    x xdotool getwindowname "$1" || fail "cannot read the name of window $1"
}

# Gives window WID the keyboard focus: through the window manager, which
# activates and raises it, or directly on a bare server.
focus() {
    if ((bare_server)); then
        x xdotool windowfocus --sync "$1" || fail "cannot focus window $1"
    else
        x xdotool windowactivate --sync "$1" || fail "cannot activate window $1"
    fi
}

# The thread that runs the editor's event loop: the main thread of the
# newest process in the editor's line (E2E_LAUNCH may start it through
# another program); empty when the editor is not running.
editor_thread() {
    local pid=$E2E_PID children=""
    [[ -n $pid ]] && process_running "$pid" || return 0
    while read -r children <"/proc/$pid/task/$pid/children" 2>/dev/null && [[ -n $children ]]; do
        children=${children% }
        pid=${children##* }
    done
    echo "$pid"
}

# Sets THREAD_MARK to STATE:RUNS of thread TID, its state (S when asleep)
# and how many times it has been given the processor; read with builtins
# alone, so that two readings a few milliseconds apart are what they seem.
thread_mark() {
    local stat run wait slices
    read -r stat <"/proc/$1/task/$1/stat" 2>/dev/null || return 1
    read -r run wait slices <"/proc/$1/task/$1/schedstat" 2>/dev/null || return 1
    stat=${stat##*) }
    THREAD_MARK=${stat%% *}:$slices
}

# Waits until the editor has handled what it was sent (at most two seconds).
# A round trip to the X server first: once it answers, the server has turned
# the input before it into events on the editor's connection. Then the
# editor's main thread must sleep through a whole sample of a few
# milliseconds (asleep at both ends, not run in between): its event loop
# sleeps only when nothing waits, since a waiting event wakes it at once.
# Timers that tick every 20 ms (the frame watch after a showing) leave such
# gaps.
settle() {
    local thread before after deadline
    x xdotool getmouselocation >/dev/null 2>&1 || true
    thread=$(editor_thread)
    [[ -n $thread ]] || return 0
    deadline=$((SECONDS + 2))
    while ((SECONDS < deadline)); do
        thread_mark "$thread" || return 0
        before=$THREAD_MARK
        sleep 0.005
        thread_mark "$thread" || return 0
        [[ $before == S:* && $THREAD_MARK == "$before" ]] && return 0
    done
    log "the editor was still busy 2 s after a step"
}

# Presses key combinations on the focused window, one after another, in
# xdotool's names: key alt+f q Return. Returns once the editor handled them.
key() {
    x xdotool key --delay 50 "$@" || fail "xdotool key $* failed"
    settle
}

# Types TEXT into the focused window.
type_text() {
    x xdotool type --delay 20 -- "$1" || fail "xdotool type failed"
    settle
}

# Waits up to five seconds for FILE to exist: Save writes in the background,
# so a new file is there only a moment after its dialog has closed.
wait_file() {
    local deadline=$((SECONDS + 5))
    until [[ -e $1 ]]; do
        ((SECONDS < deadline)) || fail "no file $1 within 5 s (folder: $(ls "$(dirname "$1")" | tr '\n' ' '))"
        sleep 0.05
    done
}

# In the file dialog captioned TITLE, once it is up, types PATH over the
# proposed name, as a person does, and presses Enter. Prints the dialog's id.
answer_dialog() {
    local dialog
    dialog=$(wait_window "$1")
    focus "$dialog"
    key ctrl+a
    type_text "$2"
    key Return
    echo "$dialog"
}

# Saves the document as PATH through Ctrl+S and the save dialog. Save As
# leaves the title as it was: the save is done once the dialog is gone and
# the file's bytes have landed (see expect_file).
save_as() {
    key ctrl+s
    answer_dialog "$SAVE_TITLE" "$1" >/dev/null
    wait_gone "$SAVE_TITLE"
}

# Opens the document at PATH through Ctrl+O and the open dialog; done once
# the main window is titled with the file's name.
open_file() {
    key ctrl+o
    answer_dialog "$OPEN_TITLE" "$1" >/dev/null
    wait_gone "$OPEN_TITLE"
}

# Waits up to five seconds for FILE to hold exactly BYTES; fails with what
# it holds otherwise.
expect_file() {
    local deadline=$((SECONDS + 5))
    until cmp -s "$1" <(printf '%s' "$2") || ((SECONDS >= deadline)); do sleep 0.1; done
    cmp -s "$1" <(printf '%s' "$2") ||
        fail "the file holds $(od -An -c "$1" | tr -s ' '), expected $(printf '%s' "$2" | od -An -c | tr -s ' ')"
}

# Saves a picture of the whole screen as FILE (a PNG; a relative name goes
# into E2E_OUT).
screenshot() {
    local file=$1
    [[ $file == /* ]] || file=$E2E_OUT/$file
    mkdir -p "$(dirname "$file")"
    x import -window root "$file" || fail "screenshot $file failed"
    log "screenshot: $file"
}

# Prints the colour of the pixel at X,Y of the picture FILE.
pixel_at() {
    convert "$1" -format "%[pixel:p{$2,$3}]" info: 2>/dev/null || fail "cannot read the pixel $2,$3 of $1"
}

# Fails unless the memo fills the client area of the main window WID, in a
# picture of the screen kept as FILE: the memo's border runs along the
# client area's lower edge and its scroll bar along the right edge, where
# the window's own background would show around a smaller memo.
expect_memo_fills() {
    local wid=$1 file=$2 c inside edge where missing deadline=$((SECONDS + 3))
    [[ $file == /* ]] || file=$E2E_OUT/$file
    # The memo follows the window once the program has laid it out and
    # painted it again: the check is taken again until then, three seconds
    # at the most.
    while :; do
        read -r -a c <<<"$(window_client "$wid")"
        screenshot "$file"
        inside=$(pixel_at "$file" $((c[0] + 30)) $((c[1] + 60)))
        missing=
        for where in "$((c[0] + 30)) $((c[1] + c[3] - 1))" "$((c[0] + c[2] - 8)) $((c[1] + c[3] / 2))"; do
            # shellcheck disable=SC2086
            edge=$(pixel_at "$file" $where)
            [[ $edge != "$inside" ]] || { missing=$where; break; }
        done
        [[ -n $missing ]] || return 0
        ((SECONDS < deadline)) ||
            fail "the memo does not fill the client area ${c[*]}: the window's background at $missing ($file)"
        sleep 0.2
    done
}

# --- start ------------------------------------------------------------------

[[ -n $E2E_CASE && -n $E2E_EXECUTABLE ]] || { echo "usage: run_case.sh CASE EXECUTABLE" >&2; exit 2; }
case_file=$HERE/cases/$E2E_CASE.sh
[[ -f $case_file ]] || fail "no case file $case_file"
[[ -x $E2E_EXECUTABLE ]] || fail "no executable at $E2E_EXECUTABLE"
for tool in Xvfb xdotool xprop xwininfo xdpyinfo xrandr wmctrl timeout; do
    command -v "$tool" >/dev/null || fail "$tool is not installed (tools/setup.sh installs it)"
done
# shellcheck source=/dev/null
source "$case_file"
declare -F "$E2E_CASE" >/dev/null || fail "$case_file defines no function $E2E_CASE"

trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

E2E_WORK=$(mktemp -d "${TMPDIR:-/tmp}/velmora-e2e-$E2E_CASE.XXXXXX")
E2E_OUT=${E2E_OUT:-$E2E_WORK/out}
mkdir -p "$E2E_OUT"
# A picture of an earlier failed run would read as this run's.
rm -f "$E2E_OUT/failure.png"
cp "$E2E_EXECUTABLE" "$E2E_WORK/" || fail "cannot copy $E2E_EXECUTABLE into $E2E_WORK"
E2E_PROGRAM=$E2E_WORK/$(basename "$E2E_EXECUTABLE")

# Starts Xvfb on a free display and sets XVFB_PID and E2E_DISPLAY; returns
# non-zero when this attempt did not give a display of our own. Xvfb picks
# the number itself and writes it to the given file descriptor once it
# accepts connections. Other suites on the machine start and end servers at
# the same time, and a server that is ending removes the socket file of its
# number, perhaps after ours took that number: so the display counts as ours
# only once our Xvfb holds the socket that clients connect to first (the
# abstract one, which no other process can remove) and a client got through.
start_xvfb() {
    local deadline number inodes
    rm -f "$E2E_WORK/display"
    # -noreset: an X server resets when its last client leaves, and refuses
    # connections while it does; the check below is such a client.
    Xvfb -displayfd 3 -screen 0 "${screen_size:-1280x1024}x24" -nolisten tcp -noreset \
        3>"$E2E_WORK/display" >>"$E2E_WORK/xvfb.log" 2>&1 &
    XVFB_PID=$!
    deadline=$((SECONDS + XVFB_TIMEOUT))
    # The number is complete once its line break is written.
    until [[ -s $E2E_WORK/display && -z $(tail -c 1 "$E2E_WORK/display") ]]; do
        process_running "$XVFB_PID" || { log "Xvfb ended at start: $(tail -3 "$E2E_WORK/xvfb.log")"; return 1; }
        ((SECONDS < deadline)) || { log "Xvfb reported no display within ${XVFB_TIMEOUT} s"; return 1; }
        sleep 0.05
    done
    number=$(head -1 "$E2E_WORK/display")
    [[ $number =~ ^[0-9]+$ ]] || { log "Xvfb reported a strange display \"$number\""; return 1; }
    E2E_DISPLAY=:$number
    inodes=$(find "/proc/$XVFB_PID/fd" -lname 'socket:*' -printf '%l\n' 2>/dev/null | tr -dc '0-9\n')
    awk -v path="@/tmp/.X11-unix/X$number" -v inodes="$inodes" '
        BEGIN { n = split(inodes, list, "\n"); for (i = 1; i <= n; i++) ours[list[i]] = 1 }
        $8 == path && ($7 in ours) { found = 1 }
        END { exit !found }' /proc/net/unix ||
        { log "display $E2E_DISPLAY is not our Xvfb's"; return 1; }
    x xdpyinfo >/dev/null 2>&1 || { log "no client got through to display $E2E_DISPLAY"; return 1; }
}

attempt=1
until start_xvfb; do
    stop_process "$XVFB_PID"
    XVFB_PID=
    E2E_DISPLAY=
    ((attempt < XVFB_ATTEMPTS)) || fail "no display of our own after $XVFB_ATTEMPTS Xvfb starts"
    attempt=$((attempt + 1))
    sleep 0.2
done
log "Xvfb on display $E2E_DISPLAY"

# Starts openbox on the display with its stock settings (none of the user's)
# and waits until it manages windows: it then names itself on the root window.
start_window_manager() {
    local deadline check name
    mkdir -p "$E2E_WORK/wm-config"
    (exec env DISPLAY="$E2E_DISPLAY" XDG_CONFIG_HOME="$E2E_WORK/wm-config" openbox --sm-disable) \
        >"$E2E_WORK/openbox.log" 2>&1 &
    WM_PID=$!
    deadline=$((SECONDS + WM_TIMEOUT))
    while :; do
        process_running "$WM_PID" || fail "openbox ended at start: $(tail -3 "$E2E_WORK/openbox.log")"
        check=$(x xprop -root -notype _NET_SUPPORTING_WM_CHECK 2>/dev/null || true)
        if [[ $check =~ (0x[0-9a-f]+) ]]; then
            name=$(x xprop -id "${BASH_REMATCH[1]}" -notype _NET_WM_NAME 2>/dev/null || true)
            [[ $name == *'"Openbox"'* ]] && break
        fi
        ((SECONDS < deadline)) || fail "openbox did not take over display $E2E_DISPLAY within ${WM_TIMEOUT} s"
        sleep 0.05
    done
    log "openbox manages display $E2E_DISPLAY"
}

if declare -F prepare_display >/dev/null; then
    prepare_display
fi

bare_server=${bare_server:-0}
if ((!bare_server)); then
    command -v openbox >/dev/null || fail "openbox is not installed (tools/setup.sh installs it)"
    start_window_manager
fi

# Starts the editor in the background as E2E_PID; its standard output and
# error go to editor.log, after those of earlier starts. A case may point
# E2E_PROGRAM at another program file, and put into E2E_LAUNCH a command to
# start it through (other variables, another user).
E2E_LAUNCH=()
start_editor() {
    (cd "$E2E_WORK" && exec env DISPLAY="$E2E_DISPLAY" QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR="$E2E_WORK/runtime" \
        "${E2E_LAUNCH[@]}" "$E2E_PROGRAM") \
        >>"$E2E_WORK/editor.log" 2>&1 &
    E2E_PID=$!
}

# A runtime folder of its own keeps the editor off the user's session files.
mkdir -m 700 "$E2E_WORK/runtime"
if declare -F prepare_case >/dev/null; then
    prepare_case
fi
start_editor

if [[ ${expect_no_main_window:-0} != 1 ]]; then
    E2E_WINDOW=$(wait_window "$UNTITLED_TITLE" "$START_TIMEOUT")
    log "main window $E2E_WINDOW"
    focus "$E2E_WINDOW"
fi

"$E2E_CASE"

FAILED=0
log "PASS"
