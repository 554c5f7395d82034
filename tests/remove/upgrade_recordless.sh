#!/usr/bin/env bash
# An upgrade from a build that kept no record: the previous installation
# goes by the package's own names, the user's files stay, and its Path entry
# goes only in the hive it was registered in (the machine's here), to come
# back with the new installation. The user's own entry of the same folder
# in the user's Path stays, through the upgrade and the uninstall after it.
source "$(dirname "$0")/e2e_lib.sh"
# shellcheck source=../wizard/wizard_lib.sh
source "$KAVRO_SOURCE/tests/wizard/wizard_lib.sh"
remove_init upgrade-recordless

PF='C:\Program Files\KAVRO'
UPF=$(unix_path "$PF")
USER_PATH="C:\\kavro-e2e\\bin;$PF"
SCRATCH="$E2E_DIR/scratch"
mkdir -p "$SCRATCH"
cd "$SCRATCH"

# machine_entries: how often the machine Path names the folder.
machine_entries() { tr ';' '\n' <<<"$(reg_value "$MACHINE_ENV" PATH)" | grep -cxF "$PF" || true; }

install_product "$PF" per-machine
rm "$UPF/install-record.txt"  # what a build before the record left
echo mine >"$UPF/notes.txt"
kreg add 'HKCU\Environment' Path REG_EXPAND_SZ "$USER_PATH"
[ "$(machine_entries)" = 1 ] || fail "the installation's machine Path entry is missing"

note "The upgrade"
start_setup --upgrade
wait_window 30
wait_next "Update"
key Return
wait_next "Finish" 60
[ "$(reg_value 'HKCU\Environment' Path)" = "$USER_PATH" ] ||
    fail "the user's Path after the upgrade: $(reg_value 'HKCU\Environment' Path)"
[ "$(machine_entries)" = 1 ] || fail "the machine Path names $PF $(machine_entries) times after the upgrade"
[ "$(cat "$UPF/notes.txt")" = mine ] || fail "the upgrade lost the user's file"
grep -q '^end ' "$UPF/install-record.txt" || fail "the new installation keeps no whole record"
key Escape
wait_exit "$SETUP_PID" 20

note "The uninstall of the new installation"
rm "$UPF/notes.txt"
uninstall_silently "$PF" HKLM
[ "$(reg_value 'HKCU\Environment' Path)" = "$USER_PATH" ] ||
    fail "the user's Path after the uninstall: $(reg_value 'HKCU\Environment' Path)"
[ "$(machine_entries)" = 0 ] || fail "the machine Path still names $PF"
kreg delete 'HKCU\Environment' Path
echo "upgrade_recordless: ok"
