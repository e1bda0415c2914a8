# shellcheck shell=bash
# Qt's own command-line options change nothing, as the program gives Qt only
# its name. Started with "-platform offscreen", the main window still comes
# up on the X display (the runner waits for it there); with -qwindowtitle and
# -qwindowgeometry it keeps its own title and its centred place; with
# -reverse its menu bar still reads from the left.

# The first start's place, centred on the 1280 x 1024 screen.
QT_OPTIONS_POSITION="182 246"

prepare_case() {
    local program=$E2E_PROGRAM
    cat >"$E2E_WORK/with-qt-options" <<END
#!/bin/sh
exec "$program" -platform offscreen -reverse -qwindowtitle Autre -qwindowgeometry 300x200+0+0
END
    chmod +x "$E2E_WORK/with-qt-options"
    E2E_PROGRAM=$E2E_WORK/with-qt-options
}

# Prints the mean brightness (0 to 1) of the strip of the window's client
# area at X, WIDTH pixels wide and HEIGHT high from the top.
strip_brightness() {
    local x=$1 width=$2 height=$3
    convert "$E2E_WORK/client.png" -crop "${width}x${height}+${x}+0" +repage -colorspace gray \
        -format '%[fx:mean]' info: || fail "cannot measure the screenshot"
}

qt_options() {
    local frame client left right
    [[ $(window_name "$E2E_WINDOW") == "$UNTITLED_TITLE" ]] ||
        fail "the main window is named \"$(window_name "$E2E_WINDOW")\""
    frame=$(settled_frame "$E2E_WINDOW")
    [[ $frame == "$QT_OPTIONS_POSITION "* ]] || fail "the main window's frame is at $frame, not centred"

    # The menu bar's captions are dark on a light bar: their side of the bar
    # is the darker one.
    read -r -a client <<<"$(window_client "$E2E_WINDOW")"
    x import -window "$E2E_WINDOW" "$E2E_WORK/client.png" || fail "cannot take the window's picture"
    cp "$E2E_WORK/client.png" "$E2E_OUT/qt_options.png"
    left=$(strip_brightness 0 200 18)
    right=$(strip_brightness $((client[2] - 200)) 200 18)
    awk -v l="$left" -v r="$right" 'BEGIN { exit !(l < r - 0.02) }' ||
        fail "the menu bar does not read from the left (brightness $left on the left, $right on the right)"

    key alt+f
    key q
    expect_exit 0 10
}
