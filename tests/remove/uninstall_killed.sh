#!/usr/bin/env bash
# An uninstaller ended from outside while its final message is open (the
# user ends it in the task manager, the session logs off): its cleanup
# script, still suspended, ends with it and releases the pending-cleanup
# marker, so that a later setup need not wait for it; the installation's
# markers and key are still there, and the next uninstall finishes it.
source "$(dirname "$0")/e2e_lib.sh"
remove_init uninstall-killed

USER_NAME=$(id -un)
FOLDER="C:\\users\\$USER_NAME\\AppData\\Local\\Programs\\KAVRO"
UFOLDER=$(unix_path "$FOLDER")

install_product "$FOLDER" per-user
uninstall_answering "$FOLDER" Return
expect_box 'ok*' 'KAVRO has been uninstalled.'
no_cleanup_pending && fail "no cleanup script is marked while the final message is open"
probe kill "$BOX_PID" uninstall.exe >/dev/null || fail "could not end the uninstaller"
wait_exit "$UNINSTALLER_PID" 20
wait_for 60 "the suspended cleanup script to end with its uninstaller" no_cleanup_pending
[ ! -e "$UFOLDER/kavro.exe" ] || fail "the product's files stayed"
[ -e "$UFOLDER/uninstall.exe" ] || fail "uninstall.exe went although no script ran"
[ "$(reg_value "HKCU\\$UNINSTALL_KEY" InstallLocation)" = "$FOLDER" ] || fail "the key went although no script ran"
# The script that never ran stays behind in the killed uninstaller's
# private folder, for nobody to run: it is the only one there.
[ "$(cleanup_scripts | wc -l)" = 1 ] || fail "not one script left by the killed uninstaller: $(cleanup_scripts)"
rm -r "$(dirname "$(cleanup_scripts)")"

note "the next uninstall finishes the removal"
start_uninstaller "$FOLDER\\uninstall.exe" --uninstall --silent
wait_exit "$UNINSTALLER_PID" 30
[ "$EXIT_CODE" = 0 ] || fail "the second uninstall ended with $EXIT_CODE"
wait_removed "$UFOLDER"
[ -z "$(reg_value "HKCU\\$UNINSTALL_KEY" InstallLocation)" ] || fail "the key stayed"
echo "uninstall_killed: ok"
