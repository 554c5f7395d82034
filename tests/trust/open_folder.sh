#!/usr/bin/env bash
# A per-machine installation whose folder a standard user could change
# (Wine reports mode 777 as Everyone allowed to write and delete): the
# elevated uninstaller refuses it and deletes nothing, and the elevated
# upgrade removes only its registration, keeps its files, installs a new
# copy into Program Files and says so on its Finished page.
# shellcheck source=../remove/e2e_lib.sh
source "$KAVRO_SOURCE/tests/remove/e2e_lib.sh"
# shellcheck source=../wizard/wizard_lib.sh
source "$KAVRO_SOURCE/tests/wizard/wizard_lib.sh"
remove_init trust-open-folder

OPEN='C:\kavro-open\KAVRO'
dir=$(unix_path "$OPEN")
PF='C:\Program Files\KAVRO'
install_product "$OPEN" per-machine
chmod 777 "$dir"

# files_kept WHAT: every file of the installation is still there.
files_kept() {
    local f
    for f in kavro.exe bin/kavro-helper.exe uninstall.exe install-lang.txt install-record.txt; do
        [ -f "$dir/$f" ] || fail "$1: $f was deleted"
    done
    no_cleanup_script || fail "$1: a cleanup script was written"
}

note "The elevated uninstaller refuses the folder, asked or silent"
start_uninstaller "$OPEN\\uninstall.exe" --uninstall
expect_box 'ok*' 'Uninstall aborted: invalid installation directory.'
answer Return
wait_exit "$UNINSTALLER_PID" 20
[ "$EXIT_CODE" = "$EXIT_FAILED" ] || fail "the refused uninstall ended with $EXIT_CODE"
expect_exit "$EXIT_FAILED" "the silent uninstaller" as_admin "$OPEN\\uninstall.exe" --uninstall --silent --removedata
files_kept "the uninstaller"
[ "$(reg_value "HKLM\\$UNINSTALL_KEY" InstallLocation)" = "$OPEN" ] || fail "the uninstaller removed the registration"

note "The upgrade removes only the registration and installs into Program Files"
start_setup --upgrade
wait_window 30
wait_next "Update"
key Return
wait_next "Finish" 60
said="The previous version's folder could not be used; only its registration was removed."
wine "$E2E_WROOT\\support\\kavro_access.exe" tree | tr -d '\r' | cut -f1,2 | grep -qxF "$(printf 'text\t%s' "$said")" ||
    fail "the Finished page does not say the previous folder was not used: $(wine "$E2E_WROOT\\support\\kavro_access.exe" tree)"
key Escape  # closing on Finished starts nothing
wait_exit "$SETUP_PID" 20
files_kept "the upgrade"
[ "$(reg_value "HKLM\\$UNINSTALL_KEY" InstallLocation)" = "$PF" ] || fail "the upgrade is not registered in $PF"
uninstall_silently "$PF" HKLM
files_kept "the uninstall of the new copy"
chmod 755 "$dir"
rm -r "$(unix_path 'C:\kavro-open')"
echo "open folder: ok"
