#!/usr/bin/env bash
# The copy of the setup program in the temporary folder cannot delete its own
# file: a copy left by an earlier run is deleted by the next setup's start,
# before its window opens, once nothing runs from it. A copy that runs (a
# setup started from inside the installation) stays where it is.
source "$(dirname "$0")/lib.sh"
e2e_init temporary-copy

WCOPY="C:\\users\\$(id -un)\\Temp\\KavroSetup.exe"
COPY=$(unix_path "$WCOPY")
copy_running() { [ -n "$(probe pids KavroSetup.exe)" ]; }
no_copy_running() { none_running KavroSetup.exe; }
wait_for 30 "a copy started by an earlier script to end" no_copy_running

note "a copy left behind, which nothing runs from: deleted"
mkdir -p "$(dirname "$COPY")"
cp "$KAVRO_BUILD/KavroInstaller.exe" "$COPY"
start_setup
wait_window 30
[ ! -e "$COPY" ] || fail "the copy left behind is still there once the wizard shows"
close_wizard_confirmed "$SETUP_PID"
[ "$EXIT_CODE" = "$EXIT_CANCELLED" ] || fail "the wizard ended with $EXIT_CODE"

note "a copy that runs: kept"
cp "$KAVRO_BUILD/tests/remove/remove_fake_product.exe" "$COPY"
wine "$WCOPY" --windowless &
held=$!
E2E_PIDS+=("$held")
wait_for 30 "the copy to run" copy_running
start_setup
wait_window 30
[ -f "$COPY" ] || fail "the running copy's file was deleted"
copy_running || fail "the running copy ended"
close_wizard_confirmed "$SETUP_PID"
[ "$EXIT_CODE" = "$EXIT_CANCELLED" ] || fail "the wizard ended with $EXIT_CODE"
kill "$held"
wait_for 30 "the copy to end" bash -c "! kill -0 $held"
rm -f "$COPY"
echo "temporary_copy: ok"
