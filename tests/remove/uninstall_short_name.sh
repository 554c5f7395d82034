#!/usr/bin/env bash
# Short (8.3) spellings where a folder enters: the uninstaller started
# through its short name removes everything the installation made, the key,
# the Path entry, the run value and both common shortcuts among them, and
# asks the all-users data question of an installation under Program Files;
# a location registered short is read long.
source "$(dirname "$0")/e2e_lib.sh"
remove_init uninstall-short-name

FOLDER='C:\Program Files\KAVRO'
UFOLDER=$(unix_path "$FOLDER")
# short_name WINPATH: the system's 8.3 spelling of an existing path.
short_name() { probe short "$1"; }

snapshot "$E2E_DIR/before"
install_product "$FOLDER" per-machine
SHORT=$(short_name "$FOLDER\\uninstall.exe")
[[ -n "$SHORT" && "$SHORT" != "$FOLDER\\uninstall.exe" && "$SHORT" == *"~"* ]] || fail "no short name: '$SHORT'"
note "started as $SHORT"
start_uninstaller "$SHORT" --uninstall
expect_box 'yes,no*' "Are you sure you want to uninstall KAVRO?\\n\\nThe files KAVRO installed will be removed from:\\n$FOLDER"
answer Tab Return
expect_box 'yes,no*' "Also remove KAVRO application data and settings for ALL users?\\n\\nThis deletes each user's AppData\\Roaming\\KAVRO and AppData\\Local\\KAVRO and cannot be undone."
answer Return
expect_box 'ok*' 'KAVRO has been uninstalled.'
answer Return
wait_exit "$UNINSTALLER_PID" 20
wait_removed "$UFOLDER"
snapshot "$E2E_DIR/after"
compare_state "$E2E_DIR/before" "$E2E_DIR/after"

note "a location registered in its short spelling"
install_product "$FOLDER" per-machine
SHORT_FOLDER=$(short_name "$FOLDER")
kreg add "HKLM\\$UNINSTALL_KEY" InstallLocation REG_SZ "$SHORT_FOLDER" >/dev/null
start_uninstaller "$FOLDER\\uninstall.exe" --uninstall --silent
wait_exit "$UNINSTALLER_PID" 20
wait_removed "$UFOLDER"
snapshot "$E2E_DIR/after-short-key"
compare_state "$E2E_DIR/before" "$E2E_DIR/after-short-key"
echo "uninstall_short_name: ok"
