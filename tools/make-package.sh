#!/usr/bin/env bash
# Builds the Debian package of the editor, velmora_VERSION_ARCH.deb, in
# build-package/ (or VELMORA_PACKAGE_DIR), and prints its path. It installs
# what is missing first, as the other scripts do. The package holds the
# default install of `cmake --install` under /usr.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

build=${VELMORA_PACKAGE_DIR:-build-package}

tools/setup.sh
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_INSTALL_PREFIX=/usr \
    -DVELMORA_TESTS=OFF -DVELMORA_BENCH=OFF
cmake --build "$build"
rm -f "$build"/velmora_*.deb
(cd "$build" && cpack -G DEB >cpack.log) || { cat "$build/cpack.log" >&2; exit 1; }
ls "$PWD/$build"/velmora_*.deb
