# shellcheck shell=bash
# The installed program: `cmake --install` into a prefix (or the Debian
# package), started with no platform asked for. An installed program keeps
# its preservation file in the person's configuration folder, made with its
# parents, the file 0600 in folders of 0700, and nothing beside itself,
# whoever runs it:
# - root starting the program in PREFIX/bin, which root can write;
# - a person who installed a copy with `--prefix ~/.local`, whose bin folder
#   is theirs to write; the file is read back at the next start, and the
#   reduced build reads that same file;
# - a copy of the program in a folder of the person's own, made by hand,
#   keeps Preserve/ beside itself;
# - where the configuration folder cannot be made, the end of the run
#   reports the path it tried.
# Run by another user than root, the first start is that user's and the rest
# is theirs as well.
#
# VELMORA_BUILD_DIR is the build to install from. With VELMORA_INSTALLED_PREFIX
# set (to /usr, say, after installing a Debian package) the first start runs
# the program installed there instead.

MOVED_POSITION="120 90"

# Fails unless PREFIX holds what the install rules put in for the editor.
check_install() {
    local prefix=$1 file
    [[ ! -e $prefix/bin/velmora-stream ]] || fail "the developer's tool was installed without being asked for"
    for file in bin/velmora share/applications/org.velmora.Velmora.desktop \
        share/metainfo/org.velmora.Velmora.metainfo.xml share/velmora/installed \
        share/icons/hicolor/{32x32,48x48,64x64,128x128,256x256}/apps/org.velmora.Velmora.png \
        share/icons/hicolor/scalable/apps/org.velmora.Velmora.svg \
        share/man/man1/velmora.1.gz share/man/fr/man1/velmora.1.gz share/doc/velmora/copyright; do
        [[ -s $prefix/$file ]] || fail "the install holds no $prefix/$file"
    done
}

# Installs the build into PREFIX.
install_into() {
    cmake --install "${VELMORA_BUILD_DIR:?the build to install from}" --prefix "$1" \
        >>"$E2E_WORK/install.log" || fail "cmake --install failed: $(tail -3 "$E2E_WORK/install.log")"
}

prepare_case() {
    if [[ -n ${VELMORA_INSTALLED_PREFIX:-} ]]; then
        PREFIX=$VELMORA_INSTALLED_PREFIX
    else
        PREFIX=$E2E_WORK/prefix
        install_into "$PREFIX"
        cmake --install "$VELMORA_BUILD_DIR" --prefix "$E2E_WORK/developer" --component developer >>"$E2E_WORK/install.log"
        [[ -x $E2E_WORK/developer/bin/velmora-stream ]] || fail "the developer component holds no velmora-stream"
    fi
    check_install "$PREFIX"
    # The first start: whoever runs the suite, root included, with a home
    # of the case's own.
    FIRST_HOME=$E2E_WORK/first-home
    mkdir "$FIRST_HOME"
    # No platform asked for, on an X display that a Wayland session would
    # also offer; Qt names the platforms it is asked for in its plugin log.
    LAUNCH_SETTINGS=(env -u QT_QPA_PLATFORM -u XDG_CONFIG_HOME
                     XDG_SESSION_TYPE=wayland WAYLAND_DISPLAY=velmora-e2e-no-compositor
                     QT_LOGGING_RULES=qt.qpa.plugin.debug=true)
    E2E_LAUNCH=("${LAUNCH_SETTINGS[@]}" HOME="$FIRST_HOME")
    E2E_PROGRAM=$PREFIX/bin/velmora
}

# Moves the main window, keeps its place in PLACE, and quits.
move_and_quit() {
    x xdotool windowmove --sync "$E2E_WINDOW" ${MOVED_POSITION} || fail "cannot move the main window"
    sleep 0.5
    PLACE=$(window_position "$E2E_WINDOW")
    quit_editor 0
}

# Quits through Fichier > Quitter and expects exit code CODE.
quit_editor() {
    focus "$E2E_WINDOW"
    key alt+f
    key q
    expect_exit "$1" 10
}

# Starts PROGRAM and waits for its main window.
start_program() {
    E2E_PROGRAM=$1
    start_editor
    E2E_WINDOW=$(wait_window "$UNTITLED_TITLE" "$START_TIMEOUT")
    sleep 0.5
}

# Fails unless the preservation file of HOME's configuration folder is
# there, the person's alone, and no Preserve folder stands in BIN.
expect_private_file() {
    local home=$1 bin=$2 stored=$1/.config/velmora/Preserve/TForm1.sav
    [[ -s $stored ]] || fail "no preservation file in the configuration folder: $stored"
    [[ $(stat -c %a "$stored") == 600 ]] || fail "$stored has mode $(stat -c %a "$stored"), expected 600"
    local folder
    for folder in "$home/.config/velmora/Preserve" "$home/.config/velmora"; do
        [[ $(stat -c %a "$folder") == 700 ]] || fail "$folder has mode $(stat -c %a "$folder"), expected 700"
    done
    [[ ! -e $bin/Preserve ]] || fail "a Preserve folder was made beside the installed program in $bin"
}

# Answers the "Application Error" box, expects exit code 1, and checks that
# standard error names the preservation file FILE and ends with MESSAGE.
expect_fatal_box() {
    local file=$1 message=$2 box
    box=$(wait_window "Application Error" "$START_TIMEOUT")
    focus "$box"
    key Return
    expect_exit 1 10
    grep -qxF "velmora: preservation file $file" "$E2E_WORK/editor.log" ||
        fail "standard error does not name the preservation file $file"
    [[ $(tail -n 1 "$E2E_WORK/editor.log") == "Application Error: $message"* ]] ||
        fail "the last line on standard error is \"$(tail -n 1 "$E2E_WORK/editor.log")\""
}

installed_program() {
    local person_home=$E2E_WORK/home local_bin stored copy position
    grep -q 'pluginNamesWithArguments "xcb' "$E2E_WORK/editor.log" ||
        fail "the program did not ask for the X platform first: $(grep -m1 pluginNames "$E2E_WORK/editor.log")"

    # The first start, by root when root runs the suite: the prefix's bin
    # folder is writable, yet the program is installed.
    move_and_quit
    expect_private_file "$FIRST_HOME" "$PREFIX/bin"

    # A person's own install into ~/.local.
    mkdir "$person_home"
    local_bin=$person_home/.local/bin
    install_into "$person_home/.local"
    check_install "$person_home/.local"
    if ((EUID == 0)); then
        # The person is nobody, who can write only in their own home.
        chmod 755 "$E2E_WORK"
        chown -R nobody:nogroup "$person_home" "$E2E_WORK/runtime"
        E2E_LAUNCH=("${LAUNCH_SETTINGS[@]}" HOME="$person_home" setpriv --reuid=nobody --regid=nogroup --clear-groups)
    else
        E2E_LAUNCH=("${LAUNCH_SETTINGS[@]}" HOME="$person_home")
    fi
    start_program "$local_bin/velmora"
    move_and_quit
    expect_private_file "$person_home" "$local_bin"
    stored=$person_home/.config/velmora/Preserve/TForm1.sav

    start_program "$local_bin/velmora"
    position=$(window_position "$E2E_WINDOW")
    [[ $position == "$PLACE" ]] || fail "the second start opened at $position, expected the stored $PLACE"
    screenshot installed_program.png
    quit_editor 0

    # Both builds follow one rule, so the reduced build reads the full
    # build's file, whose print entry names a handler it lacks.
    E2E_PROGRAM=$local_bin/velmora-noprint
    start_editor
    expect_fatal_box "$stored" "Error reading I1.OnClick: Invalid property value"

    # A copy in a folder the person can write keeps its own Preserve/.
    copy=$person_home/bin/velmora
    mkdir "$person_home/bin"
    cp "$local_bin/velmora" "$copy"
    ((EUID != 0)) || chown -R nobody:nogroup "$person_home/bin"
    cp "$stored" "$E2E_WORK/before-copy.sav"
    start_program "$copy"
    move_and_quit
    [[ -s $person_home/bin/Preserve/TForm1.sav ]] || fail "the copy kept no Preserve/ beside itself"
    cmp -s "$stored" "$E2E_WORK/before-copy.sav" || fail "the copy wrote into the configuration folder"

    # A home the person cannot write: the folders cannot be made, and the end
    # of the run reports the path it tried.
    mkdir "$E2E_WORK/locked-home"
    chmod 555 "$E2E_WORK/locked-home"
    E2E_LAUNCH=("${E2E_LAUNCH[@]/#HOME=*/HOME=$E2E_WORK/locked-home}")
    start_program "$local_bin/velmora"
    focus "$E2E_WINDOW"
    key alt+f
    key q
    expect_fatal_box "$E2E_WORK/locked-home/.config/velmora/Preserve/TForm1.sav" \
        "Cannot create file \"$E2E_WORK/locked-home/.config/velmora/Preserve/TForm1.sav\""
}
