#!/usr/bin/env bash
# Writes the seeds of the main window's own streams into corpus/: the three
# built-in layouts (velmora-stream layout) and the files a quiet first run
# of each build writes (the preservation tests' run). The two other window
# seeds, preservation-moved.stream and preservation-edited.stream, come from
# runs of the real editor under Xvfb (a moved and resized window; a typed
# text, a selection and a replace dialog's search) and are kept as they are.
#
# usage: tests/fuzz/refresh_window_seeds.sh BUILD_DIR
set -euo pipefail
build=${1:?usage: $0 BUILD_DIR}
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
work=$(mktemp -d "${TMPDIR:-/tmp}/velmora-seeds.XXXXXX")
trap 'rm -rf "$work"' EXIT

for name in TFORM1 TOKRIGHTDLG TOKBOTTOMDLG; do
    "$build/tools/stream/velmora-stream" layout "$name" >"$here/corpus/layout-${name,,}.stream"
done
for program in preserve_tests preserve_reduced_tests; do
    VELMORA_SHARED_PRESERVE=$work "$build/tests/preserve/$program" \
        --gtest_filter=SharedPreservationFile.WriteThisBuildsFile >/dev/null
done
cp "$work/full/Preserve/TForm1.sav" "$here/corpus/preservation-first-run.stream"
cp "$work/reduced/Preserve/TForm1.sav" "$here/corpus/preservation-reduced-build.stream"
echo "seeds written to $here/corpus"
