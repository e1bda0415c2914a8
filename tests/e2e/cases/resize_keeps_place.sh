# shellcheck shell=bash
# With wrapping on, making the window narrower keeps the view on the
# caret's place: 128 long lines, the caret at the end; after the resize a
# click at the top of the text area and a "#" typed there land among the
# last lines, not somewhere the old display-line number now points to.

resize_keeps_place() {
    local target line total
    type_text "ligne du texte qui revient et revient encore pour remplir la largeur de la fenetre deux fois au moins avec des mots courts et longs."
    key Return
    # Doubled seven times by copy and paste: 128 lines.
    local round
    for round in 1 2 3 4 5 6 7; do
        key ctrl+a ctrl+c ctrl+End ctrl+v
    done
    screenshot before.png
    x xdotool windowsize --sync "$E2E_WINDOW" 600 400 || fail "cannot resize the main window"
    sleep 1
    screenshot after.png
    x xdotool mousemove --window "$E2E_WINDOW" 40 45 click 1
    type_text '#'

    target=$E2E_WORK/place
    save_as "$target"
    local deadline=$((SECONDS + 5))
    until grep -q '#' "$target.txt" 2>/dev/null || ((SECONDS >= deadline)); do sleep 0.1; done
    [[ -f $target.txt ]] || fail "no file $target.txt after saving"
    total=$(tr -cd '\n' <"$target.txt" | wc -c)
    line=$(grep -n '#' "$target.txt" | cut -d: -f1)
    [[ -n $line ]] || fail "no # in the saved text"
    (( total - line <= 12 )) || fail "the # landed on line $line of $total: the view left the caret's place"
    focus "$E2E_WINDOW"
}
