# shellcheck shell=bash
# A draft folder on a full disk: the failed draft is told once in the usual
# error box, the editing goes on, and later failures say nothing more. Needs
# a small file system of its own, so it runs only where it may mount one.

prepare_case() {
    head -c 200000 /dev/zero | tr '\0' 'a' >"$E2E_WORK/grand.txt"
    mkdir -p "$E2E_WORK/Drafts"
    if ! mount -t tmpfs -o size=64k tmpfs "$E2E_WORK/Drafts" 2>/dev/null; then
        log "cannot mount a small file system here: nothing to check"
        E2E_NO_MOUNT=1
    fi
}

drafts_full_disk() {
    if [[ -n ${E2E_NO_MOUNT:-} ]]; then
        return 0
    fi
    open_file "$E2E_WORK/grand.txt"
    E2E_WINDOW=$(wait_window 'grand.txt - Scribane')
    focus "$E2E_WINDOW"
    type_text 'x'
    focus "$(wait_window 'Scribane' 6)"
    screenshot full_disk.png
    key Return
    wait_gone 'Scribane'
    compgen -G "$E2E_WORK/Drafts/*.draft" >/dev/null && fail "a partial draft is left: $(ls -la "$E2E_WORK/Drafts")"
    # The editing goes on, and the next failure is not told again.
    focus "$E2E_WINDOW"
    type_text 'yz'
    sleep 3.5
    x xdotool search --onlyvisible --name '^Scribane$' >/dev/null 2>&1 && fail "the failure was told a second time"
    key alt+f
    key q
    focus "$(wait_window 'Scribane')"
    key n
    expect_exit 0 10
    umount "$E2E_WORK/Drafts"
}
