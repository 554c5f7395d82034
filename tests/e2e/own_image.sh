#!/usr/bin/env bash
# uninstall.exe is the program that was started, whatever lies at the
# setup's path by the time Install is pressed: the setup holds its own file
# from its start, so that a program of the same user can neither rename nor
# replace it, and copies uninstall.exe from that handle. Linux's mv passes
# share modes by: then the file at the path is another, and the copy still
# comes from the one that was started.
source "$(dirname "$0")/../wizard/wizard_lib.sh"
e2e_init own-image

FOLDER='C:\Program Files\KAVRO'
UFOLDER=$(unix_path "$FOLDER")
DOWNLOADS="C:\\users\\$(id -un)\\Downloads\\kavro-own-image"
UDOWNLOADS=$(unix_path "$DOWNLOADS")
OTHER="$KAVRO_BUILD/tests/remove/remove_fake_product.exe"
ORIGINAL="$E2E_DIR/KavroInstaller.exe"
cmp -s "$ORIGINAL" "$OTHER" && fail "the stand-in program is the setup itself"
trap 'rm -rf "$UDOWNLOADS"; e2e_cleanup' EXIT

# install_after SWAP: the wizard started from the download folder, SWAP run
# while it shows its first page, then an installation per machine; checks
# that uninstall.exe is the program that was started, and removes it again.
install_after() {
    rm -rf "$UDOWNLOADS"
    mkdir -p "$UDOWNLOADS"
    cp "$ORIGINAL" "$UDOWNLOADS/KavroInstaller.exe"
    cp "$OTHER" "$UDOWNLOADS/other.exe"
    E2E_EXE="$DOWNLOADS\\KavroInstaller.exe"
    start_setup
    wait_window 30
    "$1"
    wait_next "Next  ›"
    key Return; wait_next "Next  ›"
    key Return; wait_next "Accept  ›"
    key Return; wait_next "Install"
    key Return; wait_next "Finish" 60
    cmp -s "$UFOLDER/uninstall.exe" "$ORIGINAL" || fail "$1: uninstall.exe is not the program that was started"
    key Escape
    wait_exit "$SETUP_PID" 20
    [ "$EXIT_CODE" = 0 ] || fail "$1: the wizard ended with $EXIT_CODE"
    uninstall_silently "$FOLDER" HKLM
}

# Through Windows' own calls, as a standard user's program would: both refused.
swap_through_windows() {
    wine cmd /c move /y "$DOWNLOADS\\KavroInstaller.exe" "$DOWNLOADS\\renamed.exe" >/dev/null 2>&1 || true
    wine cmd /c copy /y "$DOWNLOADS\\other.exe" "$DOWNLOADS\\KavroInstaller.exe" >/dev/null 2>&1 || true
    [ ! -e "$UDOWNLOADS/renamed.exe" ] || fail "the running setup's file was renamed"
    cmp -s "$UDOWNLOADS/KavroInstaller.exe" "$ORIGINAL" || fail "the running setup's file was replaced"
}

# Past every share mode: the path names another program afterwards.
swap_from_linux() {
    mv "$UDOWNLOADS/KavroInstaller.exe" "$UDOWNLOADS/renamed.exe"
    cp "$OTHER" "$UDOWNLOADS/KavroInstaller.exe"
}

note "renamed and replaced through Windows calls while the wizard shows"
install_after swap_through_windows
note "renamed and replaced from Linux while the wizard shows"
install_after swap_from_linux
echo "own_image: ok"
