#!/usr/bin/env bash
# Runs one of the stream reader's fuzz targets (libFuzzer, address and
# undefined-behaviour sanitizers) for SECONDS (default 60) on a copy of the
# seed corpus, to which the current writer's seeds are added. Exits non-zero
# when the fuzzer reports a crash, a leak or a sanitizer finding; the input is
# kept under artifacts/.
#
# usage: tests/fuzz/run.sh [SECONDS] [TARGET]
#   TARGET  reader  the reader over test windows (the default; no Qt)
#           window  the main window's start: the reader over a real TForm1
#                   with its Qt widgets, on the offscreen platform
# By itself it first builds the target with clang-14 in a build folder of its
# own, the project configured with Settings.cmake; VELMORA_FUZZ_BUILD_DIR
# chooses that folder. With VELMORA_FUZZ_PREBUILT=1 it builds nothing and runs
# the target as the ordinary build left it there, as the test suite does, so
# that runs of both targets share one build side by side.
set -euo pipefail
seconds=${1:-60}
target=${2:-reader}
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
build=${VELMORA_FUZZ_BUILD_DIR:-${TMPDIR:-/tmp}/velmora-stream-fuzz}

case $target in
reader) program=stream_reader_fuzz ;;
window) program=preservation_fuzz ;;
*) echo "usage: $0 [SECONDS] [reader|window]" >&2; exit 2 ;;
esac

mkdir -p "$build"
if [[ ${VELMORA_FUZZ_PREBUILT:-0} != 1 ]]; then
    log="$build/build.log"
    # The whole project, configured for fuzzing; only the target is built.
    if ! { cmake -C "$here/Settings.cmake" -S "$here/../.." -B "$build" -G Ninja &&
           cmake --build "$build" --target "$program" make_stream_corpus; } >"$log" 2>&1; then
        cat "$log" >&2
        exit 1
    fi
elif [[ ! -x $build/tests/fuzz/$program || ! -x $build/tests/fuzz/make_stream_corpus ]]; then
    echo "$0: $build/tests/fuzz/$program is not built: build the project first" >&2
    exit 1
fi

work="$build/corpus-run-$target"
rm -rf "$work"
mkdir -p "$work" "$build/artifacts"
cp "$here"/corpus/* "$work"/
"$build/tests/fuzz/make_stream_corpus" "$work"

export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
# The leak reports of the system libraries behind Qt are suppressed by the
# programs themselves in a sanitized build (platform/widgets/LeakSuppressions.cpp).
export LSAN_OPTIONS="print_suppressions=0${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
# The generated seeds reach 4 MB (deep and wide trees, long texts); without
# a length of its own, libFuzzer would cut every seed to a mebibyte.
exec "$build/tests/fuzz/$program" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=4194304 \
    -dict="$here/stream.dict" -artifact_prefix="$build/artifacts/$target-" -print_final_stats=1 "$work"
