#!/usr/bin/env bash
# When the cleanup script cannot be written (here the user's temporary
# folder, where the uninstaller makes a folder for it, does not exist), the
# uninstall is refused with "Could not prepare the uninstall." before any
# removal step: the shortcuts, the run value, the Path entry, the
# product's data and the registration are all still there, asked or silent,
# and the uninstaller ends with 1603.
source "$(dirname "$0")/e2e_lib.sh"
remove_init uninstall-unprepared

USER_NAME=$(id -un)
FOLDER="C:\\users\\$USER_NAME\\AppData\\Local\\Programs\\KAVRO"
install_product "$FOLDER" per-user
start_product "$FOLDER"
[ -d "$WINEPREFIX/drive_c/users/$USER_NAME/AppData/Roaming/KAVRO" ] || fail "the product wrote no data"
# Wine gives every program it starts the user's TEMP and TMP of the
# registry: both name a folder that is not there until they are put back.
reg_read 'HKCU\Environment' TEMP || fail "no TEMP value"
TEMP_LINE=$REG_LINE
reg_read 'HKCU\Environment' TMP || fail "no TMP value"
TMP_LINE=$REG_LINE
# put_back NAME LINE: a value as reg_read showed it.
put_back() {
    local rest=${2#"    $1    "}
    kreg add 'HKCU\Environment' "$1" "${rest%%    *}" "${rest#*    }"
}
restore_temp() {
    put_back TEMP "$TEMP_LINE"
    put_back TMP "$TMP_LINE"
}
trap 'status=$?; restore_temp || true; remove_cleanup "$status"' EXIT
for name in TEMP TMP; do kreg add 'HKCU\Environment' "$name" REG_SZ 'C:\kavro-no-temp'; done
snapshot "$E2E_DIR/before"
grep -q 'KAVRO' <<<"$(grep '^user ' "$E2E_DIR/before")" || fail "no Path entry after the installation"

uninstall_answering "$FOLDER" Tab Return
expect_box 'ok*' 'Could not prepare the uninstall.'
answer Return
wait_exit "$UNINSTALLER_PID" 10
[ "$EXIT_CODE" = "$EXIT_FAILED" ] || fail "exit code $EXIT_CODE after 'Could not prepare', expected 1603 ($EXIT_FAILED)"
snapshot "$E2E_DIR/asked"
compare_state "$E2E_DIR/before" "$E2E_DIR/asked"

start_uninstaller "$FOLDER\\uninstall.exe" --uninstall --silent --removedata
wait_exit "$UNINSTALLER_PID" 20
[ "$EXIT_CODE" = "$EXIT_FAILED" ] || fail "silent exit code $EXIT_CODE, expected 1603 ($EXIT_FAILED)"
snapshot "$E2E_DIR/silent"
compare_state "$E2E_DIR/before" "$E2E_DIR/silent"
kill -0 "$PRODUCT_PID" || fail "the product was closed by a refused uninstall"

restore_temp
winquery close KavroProductWnd
wait_exit "$PRODUCT_PID" 20
start_uninstaller "$FOLDER\\uninstall.exe" --uninstall --silent --removedata
wait_exit "$UNINSTALLER_PID" 20
[ "$EXIT_CODE" = 0 ] || fail "exit code $EXIT_CODE once the script could be written"
wait_removed "$(unix_path "$FOLDER")"
echo "uninstall_unprepared: ok"
