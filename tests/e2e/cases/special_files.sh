# shellcheck shell=bash
# Files whose content may never come, through the open dialog under the
# window manager: the folder /proc pasted into the name field is listed
# without the dialog reading any file of it; a named pipe, with a writer that
# never writes, is refused at once with a clear message; /proc/cpuinfo, which
# reports no size, opens with what it holds. The window answers all along.

prepare_case() {
    mkdir -p "$E2E_WORK/docs"
    mkfifo "$E2E_WORK/docs/tube"
    # A writer that holds the pipe open and never writes: a reader that
    # waits for its content waits as long as the writer lives, longer than
    # the case may take.
    sleep 90 <>"$E2E_WORK/docs/tube" >/dev/null 2>&1 &
    SILENT_WRITER=$!
}

# Opens the open dialog and types PATH into its name field; Enter when the
# second argument is "enter".
open_dialog_with() {
    focus "$E2E_WINDOW"
    key ctrl+o
    focus "$(wait_window "$OPEN_TITLE")"
    key ctrl+a
    type_text "$1"
    [[ ${2:-} != enter ]] || key Return
}

special_files() {
    local box
    trap 'kill "$SILENT_WRITER" 2>/dev/null || true' RETURN

    # /proc pasted: the name field lists its entries; a moment later the
    # dialog still answers: Escape closes the list, a second Escape the
    # dialog.
    open_dialog_with /proc/
    sleep 1
    screenshot proc_listed.png
    key Escape
    key Escape
    wait_gone "$OPEN_TITLE"

    open_dialog_with "$E2E_WORK/docs/tube" enter
    box=$(wait_window Scribane)
    screenshot pipe_refused.png
    focus "$box"
    key Return
    wait_gone Scribane
    [[ $(window_name "$E2E_WINDOW") == "$UNTITLED_TITLE" ]] ||
        fail "the title became \"$(window_name "$E2E_WINDOW")\" after the refusal"

    open_dialog_with /proc/cpuinfo enter
    wait_gone "$OPEN_TITLE"
    wait_window 'cpuinfo - Scribane' >/dev/null
    screenshot cpuinfo_open.png

    focus "$E2E_WINDOW"
    key alt+f
    key q
    expect_exit 0 10
}
