#!/usr/bin/env bash
# Faults the setup program survives, for real under Wine:
#  - an uninstaller started from a refused folder (the Windows folder, a
#    drive root) deletes nothing there, even beside a decoy installation;
#  - an installation killed during extraction can be installed again and
#    then uninstalled cleanly;
#  - a target folder that cannot be created (its parent is a file, or its
#    drive is not mapped) ends on the failure page with no uninstall key.
# (An uninstall while the product runs: tests/remove/uninstall_silent.sh.)
# shellcheck source=../remove/e2e_lib.sh
source "$KAVRO_SOURCE/tests/remove/e2e_lib.sh"
# shellcheck source=../wizard/wizard_lib.sh
source "$KAVRO_SOURCE/tests/wizard/wizard_lib.sh"
remove_init faults
C="$WINEPREFIX/drive_c"

note "uninstaller in refused folders"
for folder in 'C:\windows' 'C:'; do
    dir=$(unix_path "$folder\\")
    cp "$KAVRO_BUILD/KavroInstaller.exe" "$dir/uninstall.exe"
    : > "$dir/kavro.exe"
    : > "$dir/install-lang.txt"
    echo canary > "$dir/kavro-canary.txt"
    rm -rf "$E2E_USER_TEMP"/kavro-*
    expect_exit "$EXIT_FAILED" "the uninstaller in $folder" as_admin "$folder\\uninstall.exe" --uninstall --silent
    [[ -f "$dir/kavro-canary.txt" && -f "$dir/kavro.exe" ]] || fail "the uninstaller in $folder deleted files there"
    no_cleanup_script || fail "the uninstaller in $folder wrote a cleanup script"
    [ -d "$C/windows/system32" ] || fail "system32 is gone"
    rm -f "$dir/uninstall.exe" "$dir/kavro.exe" "$dir/install-lang.txt" "$dir/kavro-canary.txt"
done

note "an installation killed during extraction"
KILLED='C:\kavro-e2e\faults\Killed KAVRO'
killed_dir=$(unix_path "$KILLED")
# Held after its first entry: the kill lands inside the extraction.
hold_extraction
wine "$E2E_WROOT\\support\\remove_install_driver.exe" "$KILLED" per-machine >/dev/null &
driver=$!
E2E_PIDS+=("$driver")
has_entries() { [ -n "$(ls -A "$killed_dir" 2>/dev/null)" ]; }
wait_for 30 "the extraction to begin" has_entries
kill -KILL "$driver"
wait "$driver" 2>/dev/null || true
reg_key_exists "HKLM\\$UNINSTALL_KEY" && fail "the killed installation registered itself"
# The killed installation's package stays in its own private folder (no
# later installation writes or deletes there); the reinstallation's must not.
killed_package=$(compgen -G "$E2E_USER_TEMP/kavro-*/KavroSetup.zip") || fail "no package file of the killed installation"
end_extraction_hold
install_product "$KILLED" per-machine
[[ -f "$killed_dir/kavro.exe" && -f "$killed_dir/bin/kavro-helper.exe" ]] || fail "reinstallation incomplete"
reg_key_exists "HKLM\\$UNINSTALL_KEY" || fail "reinstallation not registered"
uninstall_silently "$KILLED" HKLM
[ "$(compgen -G "$E2E_USER_TEMP/kavro-*/KavroSetup.zip")" = "$killed_package" ] ||
    fail "the package file stayed in the temporary folder"
rm -r "$(dirname "$killed_package")"

note "target folders that cannot be created"
echo "not a folder" > "$E2E_DIR/afile"
for target in "$E2E_WDIR\\afile\\KAVRO" 'Q:\KAVRO'; do
    install_through_wizard "$target"
    reg_key_exists "HKLM\\$UNINSTALL_KEY" && fail "a failed installation into $target left an uninstall key"
    reg_key_exists "HKCU\\$UNINSTALL_KEY" && fail "a failed installation into $target left an uninstall key"
    [ ! -e "$(unix_path "$target" 2>/dev/null || echo /nonexistent)" ] || fail "$target was created"
    # The failure page offers no launch box: the row where it would be is ground.
    shot_name=failed-$RANDOM
    wait_failure_page "$shot_name"
    wait_pixels "no launch box after a failure" "$shot_name" "36,268=$GROUND"
    key Return
    wait_exit "$SETUP_PID" 20
    [ "$EXIT_CODE" = "$EXIT_FAILED" ] || fail "exit code $EXIT_CODE after Finish on the failure page, expected 1603 ($EXIT_FAILED)"
done
echo "faults: ok"
