#!/usr/bin/env bash
# Runs one end-to-end case against a real editor window.
#
#   run_case.sh CASE EXECUTABLE
#
# Each case gets a fresh folder with its own copy of the executable (the editor
# keeps its Preserve/ folder beside its own program file, so no case sees
# another's settings), its own Xvfb display and the editor started on it. Once
# the untitled main window is up, the function CASE from cases/CASE.sh runs; it
# drives the window with the helpers below and fails through `fail`.
#
# A case file may also define `prepare_case`, run before the editor starts
# (E2E_WORK is the program folder, so Preserve/ goes there), and set
# `expect_no_main_window=1` when the editor is not to show its main window:
# CASE then runs as soon as the editor is started. `start_editor` starts the
# editor again after a case has ended it.
#
# Environment:
#   E2E_OUT   folder for screenshots and logs kept after the run
#             (default: the case's temporary folder, removed on success)
#   E2E_KEEP  set to 1 to keep the temporary folder even on success
set -euo pipefail

HERE=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
readonly HERE

# The untitled caption of the main window, trailing blank included.
readonly UNTITLED_TITLE='Sans titre - Scribane '
readonly START_TIMEOUT=15       # seconds for the main window to appear
readonly XVFB_TIMEOUT=10        # seconds for Xvfb to report its display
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

# Prints the names of the visible windows, quoted, for failure messages.
list_windows() {
    local id names=()
    for id in $(x xdotool search --onlyvisible --name '' 2>/dev/null); do
        names+=("\"$(x xdotool getwindowname "$id" 2>/dev/null)\"")
    done
    echo "${names[*]:-none}"
}

# Prints two values of window WID's geometry as the X server has it, by
# their names in xdotool's shell output (WIDTH HEIGHT, or X Y).
window_geometry() {
    local wid=$1 first=$2 second=$3 geometry line value value1="" value2=""
    geometry=$(x xdotool getwindowgeometry --shell "$wid") || fail "cannot read the geometry of window $wid"
    while IFS='=' read -r line value; do
        [[ $value =~ ^-?[0-9]+$ ]] || continue
        [[ $line == "$first" ]] && value1=$value
        [[ $line == "$second" ]] && value2=$value
    done <<<"$geometry"
    [[ -n $value1 && -n $value2 ]] || fail "no $first and $second in the geometry of window $wid: $geometry"
    echo "$value1 $value2"
}

# Prints "WIDTH HEIGHT" of window WID.
window_size() { window_geometry "$1" WIDTH HEIGHT; }

# Prints "X Y" of window WID's top-left corner.
window_position() { window_geometry "$1" X Y; }

# Prints the name (title) of window WID.
window_name() {
    x xdotool getwindowname "$1" || fail "cannot read the name of window $1"
}

# Gives window WID the keyboard focus. With no window manager the server
# does exactly what is asked, so the focus is set directly.
focus() {
    x xdotool windowfocus --sync "$1" || fail "cannot focus window $1"
}

# Presses key combinations on the focused window, one after another, in
# xdotool's names: key alt+f q Return.
key() {
    x xdotool key --delay 50 "$@" || fail "xdotool key $* failed"
    sleep 0.2
}

# Types TEXT into the focused window.
type_text() {
    x xdotool type --delay 20 -- "$1" || fail "xdotool type failed"
    sleep 0.2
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

# --- start ------------------------------------------------------------------

[[ -n $E2E_CASE && -n $E2E_EXECUTABLE ]] || { echo "usage: run_case.sh CASE EXECUTABLE" >&2; exit 2; }
case_file=$HERE/cases/$E2E_CASE.sh
[[ -f $case_file ]] || fail "no case file $case_file"
[[ -x $E2E_EXECUTABLE ]] || fail "no executable at $E2E_EXECUTABLE"
for tool in Xvfb xdotool timeout; do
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
cp "$E2E_EXECUTABLE" "$E2E_WORK/" || fail "cannot copy $E2E_EXECUTABLE into $E2E_WORK"
E2E_PROGRAM=$E2E_WORK/$(basename "$E2E_EXECUTABLE")

# Xvfb picks a free display itself and writes its number to the given file
# descriptor once it accepts connections, so parallel cases never collide.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp \
    3>"$E2E_WORK/display" >"$E2E_WORK/xvfb.log" 2>&1 &
XVFB_PID=$!
deadline=$((SECONDS + XVFB_TIMEOUT))
# The number is complete once its line break is written.
until [[ -s $E2E_WORK/display && -z $(tail -c 1 "$E2E_WORK/display") ]]; do
    process_running "$XVFB_PID" || fail "Xvfb ended at start: $(tail -5 "$E2E_WORK/xvfb.log")"
    ((SECONDS < deadline)) || fail "Xvfb reported no display within ${XVFB_TIMEOUT} s"
    sleep 0.05
done
E2E_DISPLAY=:$(head -1 "$E2E_WORK/display")
[[ $E2E_DISPLAY =~ ^:[0-9]+$ ]] || fail "Xvfb reported a strange display \"$E2E_DISPLAY\""
log "Xvfb on display $E2E_DISPLAY"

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
