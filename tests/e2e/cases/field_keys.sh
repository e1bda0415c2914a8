# shellcheck shell=bash
# Alt and a letter never types into a text field: in the find and replace
# windows it takes a control's access letter (with Alt anywhere, without it
# where the focus is on no field), and any other letter with Alt does
# nothing; in the go-to-line field it types nothing either. What the windows
# end up holding is read back from the preservation file.

# Prints the entries of the record named NAME in the dump of FILE.
record_entries() {
    "$E2E_STREAM_TOOL" dump "$1" | awk -v name="\"$2\"" '
        $2 == "record" { inside = ($4 == name); next }
        $2 == "end" { inside = 0 }
        inside { $1 = ""; sub(/^ +/, ""); print }'
}

# Fails unless record NAME of FILE holds the entry LINE exactly.
expect_entry() {
    local entries
    entries=$(record_entries "$1" "$2")
    grep -qxF "$3" <<<"$entries" || fail "$2 holds $(tr '\n' ';' <<<"$entries"), not \"$3\""
}

field_keys() {
    local window file=$E2E_WORK/Preserve/TForm1.sav
    type_text 'un'

    # The find window; the Find message comes first.
    key ctrl+f
    window=$(wait_window Rechercher)
    focus "$(wait_window Confirm)"
    key Return
    wait_gone Confirm
    focus "$window"
    key alt+z alt+x
    type_text 'chat'
    # Alt+M: whole word; then C alone, the focus on that choice: match
    # case; Alt+H: upwards; Alt+S: "Suivant" stores it all.
    key alt+m c alt+h
    screenshot find_window.png
    key alt+s alt+a
    wait_gone Rechercher

    # The replace window: Alt+P goes to the replacement field, Alt+L is
    # "Remplacer", Alt+Q is nothing.
    focus "$E2E_WINDOW"
    key ctrl+h
    window=$(wait_window Remplacer)
    focus "$window"
    type_text 'un'
    key alt+p
    type_text 'deux'
    key alt+q
    screenshot replace_window.png
    key alt+l alt+a
    wait_gone Remplacer

    # The go-to-line field: Alt+Z and Alt+X type nothing, so 1 is a line.
    focus "$E2E_WINDOW"
    key ctrl+g
    window=$(wait_window "$GOTO_TITLE")
    focus "$window"
    key shift+Tab alt+z alt+x
    type_text '1'
    key Return
    expect_no_window Scribane 1
    focus "$window"
    key Escape
    wait_gone "$GOTO_TITLE"

    focus "$E2E_WINDOW"
    key alt+f
    key q
    window=$(wait_window Scribane)
    focus "$window"
    key n
    expect_exit 0 10
    log "FindDialog1: $(record_entries "$file" FindDialog1 | tr '\n' ';')"
    log "rp: $(record_entries "$file" rp | tr '\n' ';')"
    expect_entry "$file" FindDialog1 'FindText = Text8 "chat"'
    expect_entry "$file" FindDialog1 'Options = Set [frFindNext, frMatchCase, frWholeWord]'
    expect_entry "$file" rp 'FindText = Text8 "un"'
    expect_entry "$file" rp 'ReplaceText = Text8 "deux"'
    expect_entry "$file" rp 'Options = Set [frDown, frReplace]'
}
