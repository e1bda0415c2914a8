# shellcheck shell=bash
# The installed program: `cmake --install` into a prefix that the person
# running it cannot write, started as that person with no platform asked for.
# Its preservation file goes into the person's configuration folder, made
# with its parents, and is read back at the next start; the reduced build
# reads that same file; a copy of the program in a folder of the person's own
# keeps Preserve/ beside itself; and where the configuration folder cannot be
# made, the end of the run reports the path it tried.
#
# VELMORA_BUILD_DIR is the build to install from. With VELMORA_INSTALLED_PREFIX
# set (to /usr, say, after installing the Debian package) the case runs the
# program installed there instead.

MOVED_POSITION="120 90"

prepare_case() {
    if [[ -n ${VELMORA_INSTALLED_PREFIX:-} ]]; then
        PREFIX=$VELMORA_INSTALLED_PREFIX
    else
        PREFIX=$E2E_WORK/prefix
        cmake --install "${VELMORA_BUILD_DIR:?the build to install from}" --prefix "$PREFIX" \
            >"$E2E_WORK/install.log" || fail "cmake --install failed: $(tail -3 "$E2E_WORK/install.log")"
    fi
    [[ ! -e $PREFIX/bin/velmora-stream ]] || fail "the developer's tool was installed without being asked for"
    local file
    for file in bin/velmora bin/velmora-noprint share/applications/org.velmora.Velmora.desktop \
        share/metainfo/org.velmora.Velmora.metainfo.xml share/icons/hicolor/{32x32,64x64,128x128,256x256}/apps/org.velmora.Velmora.png; do
        [[ -s $PREFIX/$file ]] || fail "the install holds no $PREFIX/$file"
    done
    if [[ -z ${VELMORA_INSTALLED_PREFIX:-} ]]; then
        cmake --install "$VELMORA_BUILD_DIR" --prefix "$E2E_WORK/developer" --component developer >>"$E2E_WORK/install.log"
        [[ -x $E2E_WORK/developer/bin/velmora-stream ]] || fail "the developer component holds no velmora-stream"
    fi
    PERSON_HOME=$E2E_WORK/home
    mkdir "$PERSON_HOME"
    if ((EUID == 0)); then
        # Root writes anywhere, so the person is nobody, who can reach the
        # prefix but write only in their own home.
        chmod 755 "$E2E_WORK"
        chown nobody:nogroup "$PERSON_HOME" "$E2E_WORK/runtime"
        AS_PERSON=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
    else
        [[ -n ${VELMORA_INSTALLED_PREFIX:-} ]] || chmod a-w "$PREFIX/bin"
        AS_PERSON=()
    fi
    # No platform asked for, on an X display that a Wayland session would
    # also offer; Qt names the platforms it is asked for in its plugin log.
    E2E_LAUNCH=(env -u QT_QPA_PLATFORM -u XDG_CONFIG_HOME HOME="$PERSON_HOME"
                XDG_SESSION_TYPE=wayland WAYLAND_DISPLAY=velmora-e2e-no-compositor
                QT_LOGGING_RULES=qt.qpa.plugin.debug=true "${AS_PERSON[@]}")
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
    local stored=$PERSON_HOME/.config/velmora/Preserve/TForm1.sav copy position
    grep -q 'pluginNamesWithArguments "xcb;wayland"' "$E2E_WORK/editor.log" ||
        fail "the program did not ask for the X platform first: $(grep -m1 pluginNames "$E2E_WORK/editor.log")"

    move_and_quit
    [[ -s $stored ]] || fail "no preservation file in the person's configuration folder $stored"
    [[ ! -e $PREFIX/bin/Preserve ]] || fail "a Preserve folder was made beside the installed program"

    start_program "$PREFIX/bin/velmora"
    position=$(window_position "$E2E_WINDOW")
    [[ $position == "$PLACE" ]] || fail "the second start opened at $position, expected the stored $PLACE"
    screenshot installed_program.png
    quit_editor 0

    # Both builds follow one rule, so the reduced build reads the full
    # build's file, whose print entry names a handler it lacks.
    E2E_PROGRAM=$PREFIX/bin/velmora-noprint
    start_editor
    expect_fatal_box "$stored" "Error reading I1.OnClick: Invalid property value"

    # A copy in a folder the person can write keeps its own Preserve/.
    copy=$PERSON_HOME/bin/velmora
    mkdir "$PERSON_HOME/bin"
    cp "$PREFIX/bin/velmora" "$copy"
    ((EUID != 0)) || chown -R nobody:nogroup "$PERSON_HOME/bin"
    cp "$stored" "$E2E_WORK/before-copy.sav"
    start_program "$copy"
    move_and_quit
    [[ -s $PERSON_HOME/bin/Preserve/TForm1.sav ]] || fail "the copy kept no Preserve/ beside itself"
    cmp -s "$stored" "$E2E_WORK/before-copy.sav" || fail "the copy wrote into the configuration folder"

    # A home the person cannot write: the folders cannot be made, and the end
    # of the run reports the path it tried.
    mkdir "$E2E_WORK/locked-home"
    chmod 555 "$E2E_WORK/locked-home"
    E2E_LAUNCH=("${E2E_LAUNCH[@]/#HOME=*/HOME=$E2E_WORK/locked-home}")
    start_program "$PREFIX/bin/velmora"
    focus "$E2E_WINDOW"
    key alt+f
    key q
    expect_fatal_box "$E2E_WORK/locked-home/.config/velmora/Preserve/TForm1.sav" \
        "Cannot create file \"$E2E_WORK/locked-home/.config/velmora/Preserve/TForm1.sav\""

    [[ -n ${VELMORA_INSTALLED_PREFIX:-} ]] || chmod u+w "$PREFIX/bin"
}
