#!/usr/bin/env bash
# The setup program started from inside the installation it removes:
# uninstall.exe opened without options (the wizard, "Uninstall and
# continue") and uninstall.exe --upgrade. Each runs from a copy in a private
# folder of the temporary folder, so the removal does not meet its own file,
# and each ends with the folder installed again, never half removed.
source "$(dirname "$0")/e2e_lib.sh"
# shellcheck source=../wizard/wizard_lib.sh
source "$KAVRO_SOURCE/tests/wizard/wizard_lib.sh"
remove_init setup-inside

FOLDER='C:\Program Files\KAVRO'
UFOLDER=$(unix_path "$FOLDER")
TEMP_FOLDER=$WTEMP
no_copy_running() { none_running KavroSetup.exe; }
SESSION_MANAGER='HKLM\SYSTEM\CurrentControlSet\Control\Session Manager'

# expect_no_restart_delete WHAT: the copy has ended without asking the
# system to delete its file at the next restart: that delete would run as
# SYSTEM by a path in the user's temporary folder (the next setup deletes
# the copy instead).
expect_no_restart_delete() {
    wait_for 30 "$1: the copy to end" no_copy_running
    local pending
    pending=$(reg_value "$SESSION_MANAGER" PendingFileRenameOperations || true)
    [[ $pending != *KavroSetup.exe* ]] || fail "$1: the copy asked for a delete at restart: '$pending'"
}

# start_inside ARGS...: uninstall.exe of the installation with ARGS; the
# process started ends at once, its copy shows the wizard.
start_inside() {
    set +e
    as_admin "$FOLDER\\uninstall.exe" "$@"
    local code=$?
    set -e
    [ "$code" = 0 ] || fail "uninstall.exe $* ended with $code"
    wait_window 30
    local pid
    read -r _ pid _ < <(winquery find KavroInstallerWnd)
    IFS=$'\t' read -r _ cmdline < <(winquery proc "$pid")
    local copy=${cmdline#\"}
    copy=${copy%%\"*}
    [[ "$copy" =~ ^"$TEMP_FOLDER"\\kavro-[0-9a-f]{8}-[0-9a-f]{16}\\KavroSetup.exe$ ]] ||
        fail "the wizard runs as '$cmdline', not from a copy in a private folder of $TEMP_FOLDER"
    cmp -s "$(unix_path "$copy")" "$KAVRO_BUILD/KavroInstaller.exe" || fail "the copy is not the program that was started"
}

expect_installed() {
    [[ -f "$UFOLDER/kavro.exe" && -f "$UFOLDER/bin/kavro-helper.exe" && -f "$UFOLDER/uninstall.exe" ]] ||
        fail "$1: the folder is not installed: $(find "$UFOLDER" -mindepth 1 -maxdepth 1 -printf '%f ' 2>&1)"
    [ "$(reg_value "HKLM\\$UNINSTALL_KEY" InstallLocation)" = "$FOLDER" ] || fail "$1: no uninstall key"
    case ";$(reg_value "$MACHINE_ENV" PATH);" in *";$FOLDER;"*) ;; *) fail "$1: no Path entry" ;; esac
}

install_product "$FOLDER" per-machine
kreg delete "$SESSION_MANAGER" PendingFileRenameOperations || true

note "uninstall.exe without options: Uninstall and continue, then a new installation"
start_inside
wait_next "Next  ›"
key Return; wait_next "Uninstall and continue"
key Return; wait_next "Next  ›" 60      # the previous version is gone: Welcome
[ ! -e "$UFOLDER" ] || fail "the previous version's folder stayed: $(find "$UFOLDER" -mindepth 1 -maxdepth 1 -printf '%f ')"
key Return; wait_next "Accept  ›"
key Return; wait_next "Install"
snap; [ "$(caption 1004)" = "$FOLDER" ] || fail "proposed folder '$(caption 1004)'"
key Return; wait_next "Finish" 60
wait_pixels "the success page" inside-wizard 36,268=$TEXT_COLOUR
key Escape
wait_for 20 "the wizard to close" no_window
expect_installed "after Uninstall and continue"
expect_no_restart_delete "after Uninstall and continue"

note "uninstall.exe --upgrade"
start_inside --upgrade
wait_next "Update"
key Return; wait_next "Finish" 60
wait_pixels "the success page" inside-upgrade 36,268=$TEXT_COLOUR
key Escape
wait_for 20 "the wizard to close" no_window
expect_installed "after the upgrade"
expect_no_restart_delete "after the upgrade"

note "no temporary copy can be made: a true refusal, never the wizard from inside"
# A temporary folder that is not there: no private folder can be made in it.
wait_for 30 "the last copy to end" no_copy_running
printf '@set TMP=C:\\kavro-no-such-folder\r\n@set TEMP=C:\\kavro-no-such-folder\r\n@"%s\\uninstall.exe"\r\n' \
    "$FOLDER" >"$E2E_DIR/no-temp.bat"
installer_box() { probe box 'KAVRO Installer' >/dev/null; }
as_admin 'C:\windows\system32\cmd.exe' /c "$E2E_WDIR\\no-temp.bat" &
refused=$!
E2E_PIDS+=("$refused")
wait_for 30 "the refusal" installer_box
IFS=$'\t' read -r box _ buttons text <<<"$(probe box 'KAVRO Installer')"
[ "$buttons|$text" = "ok*|KAVRO Setup could not copy itself to the temporary folder, and it cannot run from inside the installation it replaces. Make room in the temporary folder and run it again." ] ||
    fail "the refusal: $buttons|$text"
[ "$(probe windows KavroInstallerWnd)" = 0 ] || fail "a wizard window opened without a copy"
keys_to "hwnd:$box" Return
wait_exit "$refused" 20
# Refused is failed (1603, 67 as Linux sees it), never a hand-over.
[ "$EXIT_CODE" = 67 ] || fail "the refusal ended with $EXIT_CODE"
[ "$(probe windows KavroInstallerWnd)" = 0 ] || fail "a wizard window opened after the refusal"
expect_installed "after the refusal"

uninstall_silently "$FOLDER" HKLM
echo "setup_inside: ok"
