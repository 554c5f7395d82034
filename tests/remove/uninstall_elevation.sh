#!/usr/bin/env bash
# An installation under Program Files uninstalled from a process that is not
# elevated: the first instance asks both questions, relaunches itself with
# "--uninstall --elevated" and the answers, and ends; the second instance
# (elevated under Wine 10, as on Windows; still limited under Wine 8, whose
# lack of access checks lets it remove all the same) removes and reports. Silent,
# the relaunch carries --silent and --removedata and no message is shown.
source "$(dirname "$0")/e2e_lib.sh"
remove_init uninstall-elevation

FOLDER='C:\Program Files\KAVRO'
UFOLDER=$(unix_path "$FOLDER")
CONFIRM="Are you sure you want to uninstall KAVRO?\\n\\nThe files KAVRO installed will be removed from:\\n$FOLDER"
DATA_QUESTION="Also remove KAVRO application data and settings for ALL users?\\n\\nThis deletes each user's AppData\\Roaming\\KAVRO and AppData\\Local\\KAVRO and cannot be undone."
DATA_PATTERN="^> file \\./users/[^/]+/AppData/(Roaming|Local)/KAVRO(/(settings\\.ini|cache\\.bin))?\$"

# relaunched_command PID: the command line of a relaunched instance, which
# has the token the relaunch gives under this Wine.
relaunched_command() {
    local elevated cmdline
    IFS=$'\t' read -r elevated cmdline < <(winquery proc "$1")
    [ "$elevated" = "$RUNAS_ELEVATED" ] || fail "the relaunched uninstaller's elevation is $elevated, expected $RUNAS_ELEVATED"
    RELAUNCHED="$cmdline"
}

snapshot "$E2E_DIR/before"

# Interactive: Yes to the confirmation, No to the data question.
install_product "$FOLDER" per-machine
start_product "$FOLDER"
lowlaunch "$FOLDER\\uninstall.exe" --uninstall &
LOW_PID=$!
E2E_PIDS+=("$LOW_PID")
expect_box 'yes,no*' "$CONFIRM"
first_pid=$BOX_PID
answer Tab Return
expect_box 'yes,no*' "$DATA_QUESTION"
answer Return
expect_box 'ok*' 'KAVRO has been uninstalled.'
[ "$BOX_PID" != "$first_pid" ] || fail "the final message came from the first instance"
# The first instance ended as soon as the second one had started.
wait_exit "$LOW_PID" 10
[ "$EXIT_CODE" = 0 ] || fail "first instance exit code $EXIT_CODE"
relaunched_command "$BOX_PID"
case "$RELAUNCHED" in
    *'uninstall.exe" --uninstall --elevated') ;;
    *) fail "relaunch command line '$RELAUNCHED', expected to end in '--uninstall --elevated'" ;;
esac
answer Return
wait_for 10 "the second instance to end" none_running uninstall.exe
wait_removed "$UFOLDER"
snapshot "$E2E_DIR/after"
compare_state "$E2E_DIR/before" "$E2E_DIR/after" "$DATA_PATTERN"
grep -q "AppData/Local/KAVRO/cache.bin" "$E2E_DIR/after" || fail "the data was removed although the answer was No"

# Silent, with --removedata: the relaunch carries both, and nothing is shown.
# The second instance may be done before a look started after the first one
# has ended: a watcher started before both reads it the moment it appears.
install_product "$FOLDER" per-machine
start_product "$FOLDER"
CAUGHT="$E2E_DIR/relaunched"
wine "$E2E_WROOT\\support\\remove_probe.exe" catch 'uninstall.exe" --uninstall --elevated' 120 >"$CAUGHT" &
watcher=$!
E2E_PIDS+=("$watcher")
wait_for 30 "the watcher to start" grep -q '^watching' "$CAUGHT"
set +e
lowlaunch "$FOLDER\\uninstall.exe" --uninstall --silent --removedata
code=$?
set -e
[ "$code" = 0 ] || fail "first silent instance exit code $code"
wait_exit "$watcher" 150
[ "$EXIT_CODE" = 0 ] || fail "no relaunched instance was seen (watcher exit $EXIT_CODE)"
IFS=$'\t' read -r _ elevated RELAUNCHED < <(sed -n '2s/\r$//p' "$CAUGHT")
[ "$elevated" = "$RUNAS_ELEVATED" ] || fail "the relaunched uninstaller's elevation is $elevated, expected $RUNAS_ELEVATED"
case "$RELAUNCHED" in
    *'uninstall.exe" --uninstall --elevated --silent --removedata') ;;
    *) fail "silent relaunch command line '$RELAUNCHED'" ;;
esac
wait_removed "$UFOLDER"
box_open && fail "a message box was shown in silent mode"
snapshot "$E2E_DIR/after"
compare_state "$E2E_DIR/before" "$E2E_DIR/after"
echo "uninstall_elevation: ok"
