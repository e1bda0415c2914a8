#!/usr/bin/env bash
# Installs the Debian packages that building, testing and driving Velmora need;
# with --packaging, also what checks the editor's Debian packages
# (tools/make-package.sh). It asks apt-get only for what is missing, so a
# second run on a ready machine returns at once without touching the package
# lists.
set -euo pipefail

packages=(
    # Build tools.
    cmake g++ ninja-build pkg-config
    # Qt 6 Widgets; Qt's Gui package needs the OpenGL headers and libraries at
    # configure time, which libgl-dev brings.
    qt6-base-dev libgl-dev
    # The X library: the window reads the window manager's record of its
    # state through it, and the program learns through it that its display
    # is gone or that its main window was destroyed.
    libxcb1-dev
    # Qt's own French texts, for the parts of its dialogs the program does not
    # caption itself (the file, colour, print and page-setup dialogs).
    qt6-translations-l10n
    # Unit tests and benchmarks.
    libgtest-dev libgmock-dev libbenchmark-dev
    # End-to-end tests: a virtual X server, input injection, window queries
    # and screenshots.
    xvfb xauth xdotool x11-utils imagemagick
    # Monitors split out of one virtual screen (xrandr), window-manager
    # requests such as full screen (wmctrl).
    x11-xserver-utils wmctrl
    # Another program's use of the clipboards (xclip); files made
    # append-only, which a save must refuse before writing (chattr).
    xclip e2fsprogs
    # The window manager the end-to-end cases run under, as on a desktop.
    openbox
    # Fonts the layouts fall back to through fontconfig.
    fonts-liberation fonts-dejavu-core
    # Fuzzing with libFuzzer.
    clang-14 libclang-rt-14-dev
    # The icon generator, also for the desktop's icon renderings.
    python3
    # Checks of the desktop entry and the AppStream metainfo.
    desktop-file-utils appstream
    # The Debian package: CPack finds the package's library dependencies
    # with dpkg-shlibdeps and tells executables by their type with file.
    dpkg-dev file
)

if [[ ${1:-} == --packaging ]]; then
    # Debian's own checks of a package.
    packages+=(lintian)
fi

missing=()
for package in "${packages[@]}"; do
    status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)
    if [[ $status != "install ok installed" ]]; then
        missing+=("$package")
    fi
done

if ((${#missing[@]} == 0)); then
    exit 0
fi

echo "setup.sh: installing ${missing[*]}" >&2
if ((EUID == 0)); then
    as_root=()
elif command -v sudo >/dev/null; then
    as_root=(sudo)
else
    echo "setup.sh: not root and sudo is not available; install as root: ${missing[*]}" >&2
    exit 1
fi

# The variable goes through env so that sudo's environment reset keeps it.
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive \
    apt-get install -y --no-install-recommends "${missing[@]}"
