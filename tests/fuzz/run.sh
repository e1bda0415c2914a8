#!/usr/bin/env bash
# Builds the stream reader's fuzz targets with clang-14 (libFuzzer, address
# and undefined-behaviour sanitizers) in a build folder of its own, the
# project configured with VELMORA_FUZZ and VELMORA_SANITIZE, and runs
# one of them for SECONDS (default 60) on a copy of the seed corpus, to which
# the current writer's seeds are added. Exits non-zero when the fuzzer
# reports a crash, a leak or a sanitizer finding; the input is kept under
# artifacts/.
#
# usage: tests/fuzz/run.sh [SECONDS] [TARGET]
#        tests/fuzz/run.sh build
#   TARGET  reader  the reader over test windows (the default; no Qt)
#           window  the main window's start: the reader over a real TForm1
#                   with its Qt widgets, on the offscreen platform
#   build   builds both targets and the corpus tool, and runs nothing
# VELMORA_FUZZ_BUILD_DIR chooses the build folder. With VELMORA_FUZZ_PREBUILT=1
# a run uses the targets as a preceding `run.sh build` left them and builds
# nothing, so that runs of both targets can share one build folder side by
# side.
set -euo pipefail
seconds=${1:-60}
target=${2:-reader}
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
build=${VELMORA_FUZZ_BUILD_DIR:-${TMPDIR:-/tmp}/velmora-stream-fuzz}

if [[ $seconds == build ]]; then
    programs=(stream_reader_fuzz preservation_fuzz)
else
    case $target in
    reader) program=stream_reader_fuzz ;;
    window) program=preservation_fuzz ;;
    *) echo "usage: $0 [SECONDS] [reader|window] | $0 build" >&2; exit 2 ;;
    esac
    programs=("$program")
fi

mkdir -p "$build"
if [[ ${VELMORA_FUZZ_PREBUILT:-0} != 1 ]]; then
    log="$build/build.log"
    # The whole project, configured for fuzzing; only the targets are built.
    if ! { CC=clang-14 CXX=clang++-14 cmake -S "$here/../.." -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
               -DCMAKE_CXX_FLAGS_DEBUG="-g -O1" -DVELMORA_FUZZ=ON -DVELMORA_SANITIZE=address,undefined \
               -DVELMORA_BENCH=OFF &&
           cmake --build "$build" --target "${programs[@]}" make_stream_corpus; } >"$log" 2>&1; then
        cat "$log" >&2
        exit 1
    fi
fi
[[ $seconds == build ]] && exit 0

work="$build/corpus-run-$target"
rm -rf "$work"
mkdir -p "$work" "$build/artifacts"
cp "$here"/corpus/* "$work"/
"$build/tests/fuzz/make_stream_corpus" "$work"

export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
# The leak reports of the system libraries behind Qt are suppressed by the
# application object itself in a sanitized build.
export LSAN_OPTIONS="print_suppressions=0${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
# The generated seeds reach 4 MB (deep and wide trees, long texts); without
# a length of its own, libFuzzer would cut every seed to a mebibyte.
exec "$build/tests/fuzz/$program" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=4194304 \
    -dict="$here/stream.dict" -artifact_prefix="$build/artifacts/$target-" -print_final_stats=1 "$work"
