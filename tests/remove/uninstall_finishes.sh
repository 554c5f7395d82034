#!/usr/bin/env bash
# Every uninstall either finishes or can be finished, and touches only its
# own installation:
#  - the final box answered late (after the cleanup script's forty attempts
#    would have run out): the folder and both keys still go once it is
#    answered, for the script only starts then;
#  - a file of the installation held open during the uninstall stops it
#    before anything is removed, saying so: the next uninstall, once the
#    file is free, removes it all;
#  - the uninstaller of a copy of the folder elsewhere removes the copy, and
#    the real installation keeps its key, shortcuts, Run value and Path entry;
#  - while the final box is open, another program cannot write to the
#    script: a line it would put first never runs;
#  - a marker's name that is a link to a folder: what the folder holds stays.
source "$(dirname "$0")/e2e_lib.sh"
remove_init uninstall-finishes
cp "$KAVRO_BUILD/tests/remove/remove_fake_product.exe" "$E2E_ROOT/support/"

USER_NAME=$(id -un)
FOLDER="C:\\users\\$USER_NAME\\AppData\\Local\\Programs\\KAVRO"
UFOLDER=$(unix_path "$FOLDER")
# What an uninstall leaves on purpose is there from the start: the parent
# folder, and a user Path of the user's own.
mkdir -p "$(dirname "$UFOLDER")"
kreg add 'HKCU\Environment' Path REG_EXPAND_SZ 'C:\kavro-tools'
# remove_init took any user Path away; this script's own goes with it, for
# the scripts and tests that come after without that reset.
finishes_cleanup() {
    local status=$?
    kreg delete 'HKCU\Environment' Path >/dev/null 2>&1 || true
    remove_cleanup "$status"
}
trap finishes_cleanup EXIT
snapshot "$E2E_DIR/before"

note "The final box answered late"
install_product "$FOLDER" per-user
uninstall_answering "$FOLDER" Return
expect_box 'ok*' 'KAVRO has been uninstalled.'
# The user answers late: longer than the script's forty attempts (about one
# second apart) could last, had they started with the box.
sleep 50
[[ -d "$UFOLDER" && -n "$(cleanup_scripts)" ]] || fail "the cleanup script ran while the final box was open"
# Meanwhile a program tries to put a line of its own first in the script,
# as any user could where the script lay in a folder that user may write.
script=$(cleanup_scripts)
[ "$(wc -l <<<"$script")" = 1 ] || fail "more than one cleanup script: $script"
script_rest=${script#"$WINEPREFIX/drive_c"}
rewritten=$(probe rewrite "C:${script_rest//\//\\}" "$E2E_WROOT\rewritten.txt") && fail "the script was opened for writing while its uninstaller ran: $rewritten"
answer Return
wait_exit "$UNINSTALLER_PID" 10
wait_removed "$UFOLDER"
[ ! -e "$E2E_ROOT/rewritten.txt" ] || fail "a line put into the script ran"
snapshot "$E2E_DIR/after-late"
compare_state "$E2E_DIR/before" "$E2E_DIR/after-late"

note "A file held open during the uninstall, then released"
install_product "$FOLDER" per-user
snapshot "$E2E_DIR/installed-held"
rm -f "$E2E_ROOT/support/hold.ready"
wine "$E2E_WROOT\\support\\remove_fake_product.exe" --hold "$FOLDER\\readme.txt" &
HOLDER_PID=$!
E2E_PIDS+=("$HOLDER_PID")
wait_for 20 "the file to be held" test -f "$E2E_ROOT/support/hold.ready"
# Asked, it says why, having removed nothing: no run value, shortcut or
# Path entry went before the held file was met.
uninstall_answering "$FOLDER" Return
expect_box 'ok*' 'Some files of KAVRO are held open by a program that is still running. Close that program and run the uninstaller again.'
answer Return
wait_exit "$UNINSTALLER_PID" 10
[ "$EXIT_CODE" = "$EXIT_FAILED" ] || fail "the uninstall stopped by a held file ended with $EXIT_CODE"
snapshot "$E2E_DIR/held-asked"
compare_state "$E2E_DIR/installed-held" "$E2E_DIR/held-asked"
expect_exit "$EXIT_FAILED" "the uninstall stopped by a held file" as_admin "$FOLDER\\uninstall.exe" --uninstall --silent
# Stopped by the held file before it removed anything: the installation
# stays whole, and so does its registration; no script was left to give
# up half way.
snapshot "$E2E_DIR/held-silent"
compare_state "$E2E_DIR/installed-held" "$E2E_DIR/held-silent"
no_cleanup_script || fail "a cleanup script was left for the stopped uninstall"
reg_key_exists "HKCU\\$UNINSTALL_KEY" || fail "the key went although the folder stayed"
kill "$HOLDER_PID"; wait "$HOLDER_PID" 2>/dev/null || true
# The wineserver lets go of the ended holder's handle in its own time.
wait_for 30 "the held file to be free" probe free "$FOLDER\\readme.txt"
expect_exit 0 "the uninstall once the file is free" as_admin "$FOLDER\\uninstall.exe" --uninstall --silent
wait_removed "$UFOLDER"
snapshot "$E2E_DIR/after-held"
compare_state "$E2E_DIR/before" "$E2E_DIR/after-held"

note "The uninstaller of a copy elsewhere"
install_product "$FOLDER" per-user
COPY='C:\kavro-backup\KAVRO'
mkdir -p "$(unix_path 'C:\kavro-backup')"
snapshot "$E2E_DIR/installed"
cp -a "$UFOLDER" "$(unix_path "$COPY")"
as_admin "$COPY\\uninstall.exe" --uninstall --silent
wait_removed "$(unix_path "$COPY")"
snapshot "$E2E_DIR/copy-removed"
compare_state "$E2E_DIR/installed" "$E2E_DIR/copy-removed"
as_admin "$FOLDER\\uninstall.exe" --uninstall --silent
wait_removed "$UFOLDER"
rmdir "$(unix_path 'C:\kavro-backup')"
snapshot "$E2E_DIR/after"
compare_state "$E2E_DIR/before" "$E2E_DIR/after"

note "A marker's name that is a link to a folder"
install_product "$FOLDER" per-user
VICTIM="$E2E_ROOT/victim"
mkdir -p "$VICTIM"
echo keep >"$VICTIM/precious.txt"
rm "$UFOLDER/install-lang.txt"
ln -s "$VICTIM" "$UFOLDER/install-lang.txt"
wine "$FOLDER\\uninstall.exe" --uninstall --silent
wait_script_ended
[ -f "$VICTIM/precious.txt" ] || fail "the folder the language file's name linked to was emptied"
[[ ! -e "$UFOLDER/uninstall.exe" && ! -e "$UFOLDER/install-record.txt" ]] || fail "the plain markers stayed"
# The link stays, and with it the folder.
rm "$UFOLDER/install-lang.txt"
rmdir "$UFOLDER"
rm -r "$VICTIM"
echo "uninstall_finishes: ok"
