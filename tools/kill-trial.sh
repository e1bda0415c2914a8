#!/usr/bin/env bash
# Interrupts saves with kill -9 at random moments and counts what they leave:
# a target that is neither its old nor its new content whole is a partial
# target; any other file left in the folder is a leftover.
#
#   tools/kill-trial.sh [TRIALS] [MEGABYTES]     (defaults: 50 trials, 52 MB)
#
# Scenarios: a large Save As replacing a file, the same onto a new name, the
# same on a file system without unnamed temporary files (the named fallback),
# a save of a hard-linked file (written in place, with its copy aside), a
# save of a file in a folder the person cannot write (written in place, its
# copy in the person's cache folder; run as nobody when the trial is root's),
# and the quit's write of the preservation file. A partial target counts as
# recoverable when the whole old content lies in the copy the README names.
# Needs the build in build/.
set -euo pipefail

trials=${1:-50}
megabytes=${2:-52}
root=$(cd "$(dirname "$0")/.." && pwd)
driver="$root/build/bench/files/kill_trial_driver"
[[ -x $driver ]] || { echo "build first: $driver is missing" >&2; exit 2; }

work=$(mktemp -d "${TMPDIR:-/tmp}/velmora-kill-trial.XXXXXX")
trap 'chmod -R u+w "$work" 2>/dev/null; rm -rf "$work"' EXIT
chmod 755 "$work"
# The person of the unwritable-folder case: nobody when root runs the trial
# (root writes into any folder), else the one running it.
as_person=()
if (( EUID == 0 )); then
    as_person=(setpriv --reuid=65534 --regid=65534 --clear-groups)
fi

# Runs the driver with the given arguments, waits until it announces its
# write, lets it run for a random share of `span` ms, then kills it.
# An array `prefix` set by the caller runs the driver through it (as
# another user, with another environment).
prefix=()
interrupt() {
    local span=$1
    shift
    coproc DRIVER { exec "${prefix[@]}" "$driver" "$@"; }
    local pid=$DRIVER_PID line
    read -r line <&"${DRIVER[0]}"
    local delay=$(( (RANDOM * 32768 + RANDOM) % span ))
    local seconds
    printf -v seconds '%d.%03d' $((delay / 1000)) $((delay % 1000))
    sleep "$seconds"
    kill -9 "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
}

# One uninterrupted write: its content is the "new" reference, its time the
# span over which kills are spread.
reference() {
    local folder="$work/reference"
    rm -rf "$folder"
    mkdir -p "$folder"
    local out
    out=$("$driver" document "$folder/doc.txt" "$megabytes")
    cp "$folder/doc.txt" "$work/new.ref"
    local ms=${out##*done }
    echo $(( ms + 1 ))
}

report() {
    printf '%-56s %3d trials: %2d partial targets, %2d with leftovers (%d killed after completing)\n' "$@"
}

# Lays down the folder $work/t of one trial for `setup`, and sets `prefix`
# (how the driver runs) and `cache` (where an in-place copy may go).
prepare_folder() {
    local setup=$1
    folder="$work/t"
    cache="$work/cache"
    chmod u+w "$folder" 2>/dev/null || true
    rm -rf "$folder" "$cache"
    mkdir -p "$folder" "$cache"
    case $setup in
        replace|unwritable) head -c 1000000 /dev/zero | tr '\0' 'o' > "$folder/doc.txt" ;;
        new) ;;
        hardlink) head -c 1000000 /dev/zero | tr '\0' 'o' > "$folder/doc.txt"
                  ln "$folder/doc.txt" "$folder/other.txt" ;;
    esac
    prefix=()
    if [[ $setup == unwritable ]]; then
        if (( EUID == 0 )); then
            chmod 755 "$folder"
            chown 65534:65534 "$folder/doc.txt" "$cache"
        else
            chmod 555 "$folder"
        fi
        prefix=("${as_person[@]}" env XDG_CACHE_HOME="$cache")
    fi
}

# Kills are spread over the time one uninterrupted write takes in the same
# setup (in place and replacing take different times).
document_trials() {
    local name=$1 setup=$2 mode=$3
    local partial=0 leftovers=0 completed=0 recoverable=0 kept=0 saved_again=0 folder cache
    prepare_folder "$setup"
    local out
    out=$("${prefix[@]}" "$driver" document "$folder/doc.txt" "$megabytes" $mode)
    local span=$(( ${out##*done } * 6 / 5 + 1 ))
    for ((i = 0; i < trials; i++)); do
        prepare_folder "$setup"
        cp "$folder/doc.txt" "$work/old.ref" 2>/dev/null || rm -f "$work/old.ref"
        interrupt "$span" document "$folder/doc.txt" "$megabytes" $mode
        if [[ -e $folder/doc.txt ]]; then
            if cmp -s "$folder/doc.txt" "$work/new.ref"; then
                completed=$((completed + 1))
            elif ! { [[ -e $work/old.ref ]] && cmp -s "$folder/doc.txt" "$work/old.ref"; }; then
                partial=$((partial + 1))
                # Written in place: the old content must be whole beside it,
                # or in the cache folder.
                for copy in "$folder"/doc.txt.*~ "$cache"/velmora/*.doc.txt.*~; do
                    [[ -e $copy ]] && cmp -s "$copy" "$work/old.ref" && recoverable=$((recoverable + 1)) && break
                done
            fi
        fi
        local others
        others=$(find "$folder" -mindepth 1 ! -name doc.txt ! -name other.txt | wc -l)
        (( others > 0 )) && leftovers=$((leftovers + 1))
        # The next save of the file, uninterrupted, removes what the kill
        # left, beside the file and in the cache folder.
        if (( others > 0 )) || [[ -n $(ls -A "$cache/velmora" 2>/dev/null) ]]; then
            saved_again=$((saved_again + 1))
            "${prefix[@]}" "$driver" document "$folder/doc.txt" "$megabytes" $mode > /dev/null
            others=$(find "$folder" "$cache" -mindepth 1 ! -name doc.txt ! -name other.txt ! -name velmora | wc -l)
            (( others > 0 )) && kept=$((kept + 1))
        fi
    done
    prefix=()
    report "$name (${span} ms)" "$trials" "$partial" "$leftovers" "$completed"
    (( partial > 0 )) && echo "    of the partial targets, $recoverable have their old content whole in a copy," \
        "$((partial - recoverable)) have none"
    (( saved_again > 0 )) && echo "    of the $saved_again trials that left a file beside it or in the cache folder," \
        "$kept still have it after the next save"
    return 0
}

preservation_trials() {
    local partial=0 leftovers=0 written=0
    # The file an earlier run left, and the one this run writes.
    rm -rf "$work/old" "$work/new"
    mkdir -p "$work/old" "$work/new"
    interrupt 400 preservation "$work/old" "Ancienne"
    interrupt 400 preservation "$work/new"
    for ((i = 0; i < trials; i++)); do
        local folder="$work/p"
        rm -rf "$folder"
        mkdir -p "$folder/Preserve"
        cp "$work/old/Preserve/TForm1.sav" "$folder/Preserve/TForm1.sav"
        interrupt 300 preservation "$folder"
        local file="$folder/Preserve/TForm1.sav"
        if cmp -s "$file" "$work/new/Preserve/TForm1.sav"; then
            written=$((written + 1))
        elif ! cmp -s "$file" "$work/old/Preserve/TForm1.sav"; then
            partial=$((partial + 1))
        fi
        local others
        others=$(find "$folder/Preserve" -mindepth 1 ! -name TForm1.sav | wc -l)
        (( others > 0 )) && leftovers=$((leftovers + 1))
    done
    report "quit's preservation write (in a loop)" "$trials" "$partial" "$leftovers" "$written"
}

span=$(reference)
echo "one ${megabytes} MB Save As takes about ${span} ms; each case spreads its kills over its own write's time"
document_trials "Save As replacing a file" replace ""
document_trials "Save As onto a new name" new ""
document_trials "Save As, no unnamed files (named fallback)" replace named
document_trials "Save of a hard-linked file (in place)" hardlink ""
document_trials "Save in an unwritable folder (in place)" unwritable ""
preservation_trials
