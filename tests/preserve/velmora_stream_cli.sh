#!/usr/bin/env bash
# velmora-stream as a person runs it: the layouts it writes, what check says
# of good, damaged and missing files, and its exit codes.
#
# usage: velmora_stream_cli.sh VELMORA_STREAM
set -euo pipefail
tool=$1
work=$(mktemp -d "${TMPDIR:-/tmp}/velmora-stream-cli.XXXXXX")
trap 'rm -rf "$work"' EXIT
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
failures=0

fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

# Runs the tool with the arguments given; sets rc, and out/err to the files
# holding its output.
run() {
    out=$work/out err=$work/err
    rc=0
    "$tool" "$@" >"$out" 2>"$err" || rc=$?
}

# Expects the last check to have exited 1 with MESSAGE as the last line of
# standard error.
expect_check_failure() {
    local file=$1 message=$2
    run check "$file"
    [[ $rc == 1 ]] || fail "check $file exited $rc, expected 1"
    [[ $(tail -n 1 "$err") == "$message" ]] ||
        fail "check $file: last line \"$(tail -n 1 "$err")\", expected \"$message\""
}

# layout: any letter case; the go-to-line window's layout is 1145 bytes.
for name in TFORM1 tokrightdlg TOKBottomDlg; do
    run layout "$name"
    [[ $rc == 0 ]] || fail "layout $name exited $rc: $(cat "$err")"
    cp "$out" "$work/$name.stream"
done
[[ $(stat -c %s "$work/TOKBottomDlg.stream") == 1145 ]] ||
    fail "the go-to-line layout is $(stat -c %s "$work/TOKBottomDlg.stream") bytes"
run layout TFORM2
[[ $rc == 1 ]] || fail "layout of an unknown window exited $rc"

# dump shows every layout whole.
for name in TFORM1 tokrightdlg TOKBottomDlg; do
    run dump "$work/$name.stream"
    [[ $rc == 0 ]] || fail "dump of the $name layout exited $rc"
    [[ $(tail -n 1 "$out") == *"end of stream" ]] || fail "dump of $name ends with \"$(tail -n 1 "$out")\""
done
run dump "$work/TFORM1.stream"
grep -q '^0004  record TForm1 "Form1"$' "$out" || fail "dump shows no Form1 record head"

# check: the main window's layout reads without complaint.
run check "$work/TFORM1.stream"
[[ $rc == 0 ]] || fail "check of the main window's layout exited $rc: $(cat "$err")"

# A damaged value, a handler that does not fit its event, another window's
# layout, a cut file and a missing file: the reader's words, last.
perl -0777 -pe 's/\x0bFont\.Height\x02\xf5/\x0bFont.Height\x06\x01x/' "$work/TFORM1.stream" >"$work/height.sav"
expect_check_failure "$work/height.sav" "Error reading Form1.Font.Height: Invalid property value"
perl -0777 -pe 's/\x07OnClick\x07\x0dnouveau1Click/\x07OnClick\x07\x0eFormCloseQuery/' "$work/TFORM1.stream" \
    >"$work/handler.sav"
expect_check_failure "$work/handler.sav" "Error reading nouveau1.OnClick: Invalid property value"
expect_check_failure "$work/TOKBottomDlg.stream" "Class TLabel not found"
head -c 100 "$work/TFORM1.stream" >"$work/cut.sav"
expect_check_failure "$work/cut.sav" "Stream read error"
expect_check_failure "$work/none.sav" "Cannot open file \"$work/none.sav\". No such file or directory"

# A wrong command line.
run frobnicate x
[[ $rc == 2 ]] || fail "an unknown command exited $rc"
run check
[[ $rc == 2 ]] || fail "check without a file exited $rc"

((failures == 0)) || exit 1
echo "velmora-stream: all uses behave"
