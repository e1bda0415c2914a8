# shellcheck shell=bash
# Find opens its dialog and reports the fixed word as not found in a
# confirmation box. Replace opens its own dialog and copies the search text
# into the replacement text, which shows at the dialog's next opening.
# Neither changes the document.

# Presses Ctrl+H in the document and prints the replace dialog's id.
open_replace() {
    focus "$E2E_WINDOW"
    key ctrl+h
    wait_window "Remplacer"
}

find_replace() {
    local box find replace
    type_text "Ormelin est ici."

    key ctrl+f
    find=$(wait_window "Rechercher")
    box=$(wait_window "Confirm")
    screenshot find_message.png
    focus "$box"
    key Return
    if x xdotool search --onlyvisible --name '^Confirm$' >/dev/null 2>&1; then
        fail "the Confirm box is still open"
    fi

    focus "$find"
    type_text "Ormelin"
    screenshot find_dialog.png
    # Escape is the dialog's Cancel.
    key Escape

    # "Suivant" (Enter) stores the typed search text in the component.
    replace=$(open_replace)
    focus "$replace"
    type_text "chat"
    key Return Escape
    # This opening shows the stored texts, then copies "chat" into the
    # replacement text; the next opening shows the copy.
    replace=$(open_replace)
    focus "$replace"
    key Escape
    replace=$(open_replace)
    screenshot replace_dialog.png
    focus "$replace"
    key Escape
}
