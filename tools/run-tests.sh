#!/usr/bin/env bash
# Installs what is missing, builds everything and runs the whole test suite.
# The exit code is ctest's.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

# VELMORA_BUILD_DIR puts the build somewhere other than build/, so that
# several builds of one checkout can live side by side.
build=${VELMORA_BUILD_DIR:-build}

tools/setup.sh
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$build"
# A test without a time limit of its own (the unit tests) fails after two
# minutes instead of holding the run for ctest's default of 25.
exec ctest --test-dir "$build" --output-on-failure -j"$(nproc)" --timeout 120
