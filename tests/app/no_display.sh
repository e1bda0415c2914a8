#!/usr/bin/env bash
# Each build started where no window can be opened: it says so in one line
# on standard error, "velmora: no usable display: REASON", and exits with
# code 1 (never Qt's abort, 134), making nothing beside itself. The last case
# also shows that Qt reads none of its own options from the command line: a
# "-platform offscreen" that Qt took would start the editor without a
# display, and the run would go on until the time limit.
#
#   no_display.sh PROGRAM...
set -euo pipefail

work=$(mktemp -d "${TMPDIR:-/tmp}/velmora-no-display.XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir -m 700 "$work/runtime"

# An X display number that no server holds.
dead=4700
while [[ -e /tmp/.X11-unix/X$dead ]]; do dead=$((dead + 1)); done

# what | environment (besides PATH and HOME) | arguments
cases=(
    "no display at all||"
    "asked for its version without a display||--version"
    "an X display that no server holds|DISPLAY=:$dead|"
    "Wayland alone, nothing serving it|WAYLAND_DISPLAY=velmora-test-none XDG_RUNTIME_DIR=$work/runtime|"
    "a platform plugin that does not exist|QT_QPA_PLATFORM=velmora-test-none DISPLAY=:$dead|"
    "Qt's -platform option on the command line|QT_QPA_PLATFORM=velmora-test-none|-platform offscreen"
)

failures=0
n=0
for program in "$@"; do
    name=$(basename "$program")
    for entry in "${cases[@]}"; do
        IFS='|' read -r what environment arguments <<<"$entry"
        folder=$work/$name-$((++n))
        mkdir "$folder"
        cp "$program" "$folder/"
        code=0
        # shellcheck disable=SC2086 # the fields are lists of words
        (cd "$folder" && exec env -i PATH="$PATH" HOME="$work" $environment timeout 10 "./$name" $arguments) \
            >"$folder.out" 2>"$folder.err" || code=$?
        problem=
        if ((code != 1)); then
            problem="exit code $code, expected 1"
        elif [[ $(wc -l <"$folder.err") != 1 ]] || ! grep -qE '^velmora: no usable display: .+' "$folder.err"; then
            problem="standard error is not one line \"velmora: no usable display: ...\""
        elif [[ -s $folder.out ]]; then
            problem="it wrote on standard output"
        elif [[ $(ls -A "$folder") != "$name" ]]; then
            problem="it made $(ls -A "$folder" | grep -vx "$name" | tr '\n' ' ')beside itself"
        fi
        if [[ -n $problem ]]; then
            echo "FAIL $name, $what: $problem" >&2
            sed 's/^/    /' "$folder.err" >&2
            failures=$((failures + 1))
        else
            echo "ok   $name, $what: $(cat "$folder.err")"
        fi
    done
done
((failures == 0))
