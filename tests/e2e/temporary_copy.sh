#!/usr/bin/env bash
# The copy of the setup program that runs in its place lies alone in a
# private folder of the temporary folder, and cannot delete its own file: a
# copy left by an earlier run is deleted with its folder by the next setup's
# start, before its window opens, once nothing runs from it. A copy that
# runs, anything else in such a folder, and a link or a folder in the place
# of the folder or the copy stay where they are.
source "$(dirname "$0")/lib.sh"
e2e_init temporary-copy

copies_running() { [ -n "$(probe pids KavroSetup.exe)" ]; }
no_copy_running() { none_running KavroSetup.exe; }
wait_for 30 "a copy started by an earlier script to end" no_copy_running
private() { echo "$TEMP_DIR/kavro-0000e2e0-00000000000000$1"; }
LEFT=$(private 01)
RUNNING=$(private 02)
MORE=$(private 03)
FOLDER_NAMED=$(private 04)
LINKED=$(private 05)
OUTSIDE="$E2E_DIR/outside"
OLD="$TEMP_DIR/kavro-unrelated"
trap 'rm -rf "$LEFT" "$RUNNING" "$MORE" "$FOLDER_NAMED" "$LINKED" "$OLD"; e2e_cleanup' EXIT
rm -rf "$LEFT" "$RUNNING" "$MORE" "$FOLDER_NAMED" "$LINKED" "$OLD"
mkdir -p "$LEFT" "$RUNNING" "$MORE" "$FOLDER_NAMED/KavroSetup.exe" "$OUTSIDE" "$OLD"

note "a copy left behind, which nothing runs from: deleted with its folder"
cp "$KAVRO_BUILD/KavroInstaller.exe" "$LEFT/KavroSetup.exe"
note "a copy that runs, a folder with more than the copy, a folder of the copy's name, a link for a folder, another name: kept"
cp "$KAVRO_BUILD/tests/remove/remove_fake_product.exe" "$RUNNING/KavroSetup.exe"
wine "$WTEMP\\$(basename "$RUNNING")\\KavroSetup.exe" --windowless &
held=$!
E2E_PIDS+=("$held")
wait_for 30 "the copy to run" copies_running
cp "$KAVRO_BUILD/KavroInstaller.exe" "$MORE/KavroSetup.exe"
echo "the user's" >"$MORE/notes.txt"
cp "$KAVRO_BUILD/KavroInstaller.exe" "$OUTSIDE/KavroSetup.exe"
ln -s "$OUTSIDE" "$LINKED"
cp "$KAVRO_BUILD/KavroInstaller.exe" "$OLD/KavroSetup.exe"

start_setup
wait_window 30
[ ! -e "$LEFT" ] || fail "the copy left behind or its folder is still there once the wizard shows: $(ls -A "$LEFT")"
[ -f "$RUNNING/KavroSetup.exe" ] || fail "the running copy's file was deleted"
copies_running || fail "the running copy ended"
[[ -f "$MORE/KavroSetup.exe" && -f "$MORE/notes.txt" ]] || fail "a folder with more than a copy lost something"
[ -d "$FOLDER_NAMED/KavroSetup.exe" ] || fail "a folder of the copy's name was deleted"
[[ -L "$LINKED" && -f "$OUTSIDE/KavroSetup.exe" ]] || fail "a link in a private folder's place, or what it points to, went"
[ -f "$OLD/KavroSetup.exe" ] || fail "a copy in a folder of another name was deleted"
close_wizard_confirmed "$SETUP_PID"
[ "$EXIT_CODE" = "$EXIT_CANCELLED" ] || fail "the wizard ended with $EXIT_CODE"
kill "$held"
wait_for 30 "the copy to end" bash -c "! kill -0 $held"
echo "temporary_copy: ok"
