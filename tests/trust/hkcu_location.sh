#!/usr/bin/env bash
# An installation registered only under HKCU, which any program of the user
# can write, naming a folder whose record lists the user's own file: the
# elevated, per-machine wizard neither offers to remove it (Language leads
# to Welcome, not to the previous version) nor does its --upgrade remove it
# (it installs a new copy into Program Files). The folder and the HKCU
# registration stay as they were.
# shellcheck source=../remove/e2e_lib.sh
source "$KAVRO_SOURCE/tests/remove/e2e_lib.sh"
# shellcheck source=../wizard/wizard_lib.sh
source "$KAVRO_SOURCE/tests/wizard/wizard_lib.sh"
remove_init trust-hkcu-location

PF='C:\Program Files\KAVRO'
VICTIM="$E2E_WDIR\\Victim"
dir=$(unix_path "$VICTIM")
mkdir -p "$dir"
echo "my thesis" >"$dir/thesis.docx"
echo x >"$dir/kavro.exe"
echo en >"$dir/install-lang.txt"
printf 'KAVRO install record 1\r\nfolder-created yes\r\npath none\r\nfile thesis.docx\r\nfile kavro.exe\r\n' \
    >"$dir/install-record.txt"
kreg add "HKCU\\$UNINSTALL_KEY" InstallLocation REG_SZ "$VICTIM" >/dev/null

# victim_intact WHAT: the folder and its registration as they were.
victim_intact() {
    [ "$(cat "$dir/thesis.docx")" = "my thesis" ] || fail "$1: the user's file is gone"
    [[ -f $dir/kavro.exe && -f $dir/install-record.txt ]] || fail "$1: the folder was emptied"
    [ "$(reg_value "HKCU\\$UNINSTALL_KEY" InstallLocation)" = "$VICTIM" ] || fail "$1: the HKCU registration went"
}

note "The wizard: Language leads to Welcome and the Options page"
open_options_page
expect "the per-machine folder" eq "$(caption 1004)" "$PF"
close_wizard
wait_exit "$SETUP_PID" 20
victim_intact "the wizard"

note "The upgrade installs a new copy into Program Files"
start_setup --upgrade
wait_window 30
wait_next "Update"
key Return
wait_next "Finish" 60
key Escape  # closing on Finished starts nothing
wait_exit "$SETUP_PID" 20
victim_intact "the upgrade"
[ "$(reg_value "HKLM\\$UNINSTALL_KEY" InstallLocation)" = "$PF" ] || fail "the upgrade is not registered in $PF"
uninstall_silently "$PF" HKLM
victim_intact "the uninstall of the new copy"
kreg delete "HKCU\\$UNINSTALL_KEY" >/dev/null
rm -r "$dir"
echo "hkcu location: ok"
