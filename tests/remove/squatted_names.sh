#!/usr/bin/env bash
# A program of a standard user that takes the machine's setup mutex first,
# with an access list that shuts everyone out, keeps no administrator from
# installing or removing: the wizard installs per machine and the silent
# uninstall removes the installation, neither says that another setup runs.
# (Under Wine every process is elevated; that the setups' own objects cannot
# be opened by a standard user rests on Windows' access checks.)
source "$(dirname "$0")/e2e_lib.sh"
# shellcheck source=../wizard/wizard_lib.sh
source "$KAVRO_SOURCE/tests/wizard/wizard_lib.sh"
remove_init squatted-names

FOLDER='C:\Program Files\KAVRO'
UFOLDER=$(unix_path "$FOLDER")
GUARD='Global\KavroSetup.{6E1B7C3A-2F4D-4B8E-9A51-0C7D3E9F2A64}'
cp "$KAVRO_BUILD/tests/app/app_guard_holder.exe" "$E2E_DIR/"
wine "$E2E_WDIR\\app_guard_holder.exe" "$GUARD" - mutex 'D:(D;;GA;;;WD)' >"$E2E_DIR/squatter.out" 2>/dev/null &
E2E_PIDS+=("$!")
wait_for 30 "the squatter to hold the setup mutex" grep -q ready "$E2E_DIR/squatter.out"

note "the wizard installs per machine"
open_options_page
key Return
wait_next "Finish" 60
[[ -f "$UFOLDER/kavro.exe" && -f "$UFOLDER/uninstall.exe" ]] || fail "not installed"
key Escape
wait_exit "$SETUP_PID" 20
[ "$EXIT_CODE" = 0 ] || fail "the wizard ended with $EXIT_CODE"

note "the silent uninstall removes it"
uninstall_silently "$FOLDER" HKLM
echo "squatted_names: ok"
