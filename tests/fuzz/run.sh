#!/usr/bin/env bash
# Builds the stream reader's fuzz target with clang-14 (libFuzzer, address
# and undefined-behaviour sanitizers) in a build folder of its own and runs
# it for SECONDS (default 60) on a copy of the seed corpus, to which the
# current writer's seeds are added. Exits non-zero when the fuzzer reports a
# crash, a leak or a sanitizer finding; the input is kept under artifacts/.
#
# usage: tests/fuzz/run.sh [SECONDS]
# VELMORA_FUZZ_BUILD_DIR chooses the build folder.
set -euo pipefail
seconds=${1:-60}
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
build=${VELMORA_FUZZ_BUILD_DIR:-${TMPDIR:-/tmp}/velmora-stream-fuzz}

mkdir -p "$build"
log="$build/build.log"
if ! { CC=clang-14 CXX=clang++-14 cmake -S "$here/standalone" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug &&
       cmake --build "$build"; } >"$log" 2>&1; then
    cat "$log" >&2
    exit 1
fi

work="$build/corpus-run"
rm -rf "$work"
mkdir -p "$work" "$build/artifacts"
cp "$here"/corpus/* "$work"/
"$build/make_stream_corpus" "$work"

exec "$build/stream_reader_fuzz" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -dict="$here/stream.dict" -artifact_prefix="$build/artifacts/" -print_final_stats=1 "$work"
