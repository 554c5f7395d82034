#!/usr/bin/env bash
# The uninstaller's questions for a per-user installation, answered by key:
# No to the confirmation changes nothing; Yes and Yes remove everything, the
# data included, without any elevation; the final message is shown while the
# cleanup script waits, and the folder goes once it is answered.
source "$(dirname "$0")/e2e_lib.sh"
remove_init uninstall-interactive

USER_NAME=$(id -un)
FOLDER="C:\\users\\$USER_NAME\\AppData\\Local\\Programs\\KAVRO"
UFOLDER=$(unix_path "$FOLDER")
CONFIRM="Are you sure you want to uninstall KAVRO?\\n\\nThe files KAVRO installed will be removed from:\\n$FOLDER"
DATA_QUESTION=$USER_DATA_QUESTION

snapshot "$E2E_DIR/before"
install_product "$FOLDER" per-user
start_product "$FOLDER"
snapshot "$E2E_DIR/installed"

# No, the default button of the confirmation: nothing changes.
start_uninstaller "$FOLDER\\uninstall.exe" --uninstall
expect_box 'yes,no*' "$CONFIRM"
answer Return
wait_exit "$UNINSTALLER_PID" 10
[ "$EXIT_CODE" = "$EXIT_CANCELLED" ] || fail "exit code $EXIT_CODE after No, expected 1602 ($EXIT_CANCELLED)"
kill -0 "$PRODUCT_PID" || fail "the product was closed although the uninstall was declined"
snapshot "$E2E_DIR/declined"
compare_state "$E2E_DIR/installed" "$E2E_DIR/declined"

# --removedata on the command line decides nothing while the questions are asked.
start_uninstaller "$FOLDER\\uninstall.exe" --removedata --uninstall
expect_box 'yes,no*' "$CONFIRM"
first_pid=$BOX_PID
answer Tab Return
expect_box 'yes,no*' "$DATA_QUESTION"
answer Tab Return
expect_box 'ok*' 'KAVRO has been uninstalled.'
# A per-user installation never relaunches: the same process asked and reports.
[ "$BOX_PID" = "$first_pid" ] || fail "the final message came from process $BOX_PID, not $first_pid"
[ "$(probe pids uninstall.exe | wc -l)" = 1 ] || fail "more than one uninstaller: $(probe pids uninstall.exe | tr '\n' ' ')"
wait_exit "$PRODUCT_PID" 5
# While the message is open the uninstaller's own file keeps the folder.
[ -e "$UFOLDER/uninstall.exe" ] || fail "the folder went while the uninstaller was still running"
[ ! -e "$UFOLDER/kavro.exe" ] || [ -n "$(cleanup_scripts)" ] || fail "no cleanup script while the folder waits"
answer Return
wait_exit "$UNINSTALLER_PID" 10
[ "$EXIT_CODE" = 0 ] || fail "exit code $EXIT_CODE"
wait_removed "$UFOLDER"

snapshot "$E2E_DIR/after"
# Left on purpose: the per-user Path value, emptied rather than deleted, and
# the Programs folder that the installation created above the product's.
compare_state "$E2E_DIR/before" "$E2E_DIR/after" \
    '^> user +Path +REG_EXPAND_SZ *$' '^< user *$' \
    "^> file \\./users/$USER_NAME/AppData/Local/Programs\$"
echo "uninstall_interactive: ok"
