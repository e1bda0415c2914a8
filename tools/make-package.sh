#!/usr/bin/env bash
# Builds the Debian packages of the editor's two builds, velmora_VERSION_ARCH.deb
# and velmora-noprint_VERSION_ARCH.deb, in build-package/ (or
# VELMORA_PACKAGE_DIR), checks them with lintian and prints their paths. It
# installs what is missing first, as the other scripts do, lintian included.
# Each package holds its build's component of the install rules under /usr.
# A lintian error or warning fails the build; its informational notes are
# shown.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

build=${VELMORA_PACKAGE_DIR:-build-package}

tools/setup.sh --packaging
# The compiler and linker flags Debian builds its own packages with
# (hardening among them).
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_INSTALL_PREFIX=/usr \
    -DVELMORA_TESTS=OFF -DVELMORA_BENCH=OFF \
    -DCMAKE_CXX_FLAGS="$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS)" \
    -DCMAKE_EXE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)"
cmake --build "$build" -j4
rm -f "$build"/velmora*.deb
(cd "$build" && cpack -G DEB >cpack.log) || { cat "$build/cpack.log" >&2; exit 1; }
packages=("$PWD/$build"/velmora*.deb)

# lintian prints one tag a line, "E:", "W:", "I:", "P:" or "X:" first.
lintian --pedantic --info --tag-display-limit 0 "${packages[@]}" >"$build/lintian.log" 2>&1 || true
cat "$build/lintian.log" >&2
if grep -qE '^[EW]: ' "$build/lintian.log"; then
    echo "make-package.sh: lintian reports errors or warnings (above)" >&2
    exit 1
fi
ls "${packages[@]}"
