#!/usr/bin/env bash
# The uninstall takes what the installation made and nothing else: the
# user's files in the folder stay and the final message says so; a record
# cut short is no record, and the package's own names go instead of only
# those it still lists; a Path entry the user had before stays; a directory link in the folder is never
# followed; a machine Path without System32 still lets the cleanup script
# delete the key; a folder named with '!' and '%' goes whole and its
# look-alike neighbour stays; a folder named outside the ANSI code page
# loses both shortcuts; a deleted language file stops nothing.
# Every Wine process runs in a scratch current folder, checked at the end.
source "$(dirname "$0")/e2e_lib.sh"
remove_init uninstall-record

C="$WINEPREFIX/drive_c"
PF='C:\Program Files\KAVRO'
UPF=$(unix_path "$PF")
LOCAL="C:\\users\\$(id -un)\\AppData\\Local\\Programs\\KAVRO"
ULOCAL=$(unix_path "$LOCAL")
APPS="$C/kavro-apps"
CANARY="$C/kavro-canary"
MACHINE_PATH=$(reg_value "$MACHINE_ENV" PATH)
[ -n "$MACHINE_PATH" ] || fail "no machine Path to start from"
restore_machine_path() {
    [ "$(reg_value "$MACHINE_ENV" PATH)" = "$MACHINE_PATH" ] || kreg add "$MACHINE_ENV" PATH REG_EXPAND_SZ "$MACHINE_PATH"
}
POLISH='C:\Zażółć\KAVRO'
UPOLISH=$(unix_path "$POLISH")
trap 'status=$?; restore_machine_path || true; rm -rf "$APPS" "$CANARY" "${UPOLISH%/*}"; remove_cleanup "$status"' EXIT
rm -rf "$APPS" "$CANARY" "${UPOLISH%/*}"

# Wine takes a process's current folder from the Unix one; outside every
# drive it would be C:\windows.
SCRATCH="$E2E_DIR/scratch"
mkdir -p "$SCRATCH"
echo scratch >"$SCRATCH/canary.txt"
cd "$SCRATCH"

# uninstall_silent WINFOLDER: its uninstaller, silent, to the end of its
# cleanup script.
# uninstall_silent FOLDER [CODES]: the silent uninstall of FOLDER, which must
# end with one of CODES (a regular expression; default 0).
uninstall_silent() {
    start_uninstaller "$1\\uninstall.exe" --uninstall --silent
    wait_exit "$UNINSTALLER_PID" 30
    [[ $EXIT_CODE =~ ^(${2:-0})$ ]] || fail "uninstaller of $1: exit code $EXIT_CODE"
    wait_script_ended
}
# listing UNIXFOLDER: its entries, relative and sorted, with each file's
# text (a checksum for more than 64 bytes).
listing() {
    (cd "$1" && find . -mindepth 1 | LC_ALL=C sort | while read -r entry; do
        if [ -f "$entry" ] && [ ! -L "$entry" ]; then echo "$entry: $(if [ "$(stat -c %s "$entry")" -le 64 ]; then cat "$entry"; else cksum <"$entry"; fi)"; else echo "$entry"; fi
    done)
}
expect_listing() {
    local shown
    shown=$(listing "$1")
    [ "$shown" = "$2" ] || fail "$1 holds"$'\n'"$shown"$'\n'"expected"$'\n'"$2"
}
expect_uninstalled() {
    local folder=$1 hive=$2
    reg_key_exists "$hive\\$UNINSTALL_KEY" && fail "the uninstall key of $folder is still there"
    case "$(reg_value "$MACHINE_ENV" PATH);$(reg_value 'HKCU\Environment' Path)" in
        *"$folder"*) fail "a Path entry of $folder is still there" ;;
    esac
    return 0
}

note "User files in the folder: kept, and the final message says so"
install_product "$LOCAL" per-user
mkdir -p "$ULOCAL/saves"
echo slot >"$ULOCAL/saves/slot1.sav"
echo mine >"$ULOCAL/notes.txt"
uninstall_answering "$LOCAL" Return
expect_box 'ok*' "KAVRO has been uninstalled.\\n\\nSome files in $LOCAL were kept because KAVRO did not install them."
answer Return
wait_exit "$UNINSTALLER_PID" 10
[ "$EXIT_CODE" = 0 ] || fail "exit code $EXIT_CODE"
wait_script_ended
expect_listing "$ULOCAL" "$(printf '%s\n' './notes.txt: mine' ./saves './saves/slot1.sav: slot')"
expect_uninstalled "$LOCAL" HKCU
rm -rf "$ULOCAL"

note "A record cut short: the package's names go, the user's file stays"
# Per machine: an elevated uninstaller reads no registration from HKCU, and
# a folder without a record it can trust is ours only by its registration.
CUT='C:\kavro-apps\KAVRO'
UCUT=$(unix_path "$CUT")
install_product "$CUT" per-machine
echo mine >"$UCUT/notes.txt"
# What a disk error or a half copy leaves: the first lines, no end line.
head -n 5 "$UCUT/install-record.txt" >"$E2E_DIR/cut-record"
grep -q '^end ' "$E2E_DIR/cut-record" && fail "the cut record still ends: $(cat "$E2E_DIR/cut-record")"
cp "$E2E_DIR/cut-record" "$UCUT/install-record.txt"
uninstall_answering "$CUT" Return
expect_box 'ok*' "KAVRO has been uninstalled.\\n\\nSome files in $CUT were kept because KAVRO did not install them."
answer Return
wait_exit "$UNINSTALLER_PID" 10
[ "$EXIT_CODE" = 0 ] || fail "exit code $EXIT_CODE"
wait_script_ended
expect_listing "$UCUT" './notes.txt: mine'
expect_uninstalled "$CUT" HKLM
rm -rf "$APPS"

note "A program of the user's running from the folder keeps running, and its file stays"
install_product "$LOCAL" per-user
cp "$KAVRO_BUILD/tests/remove/remove_fake_product.exe" "$ULOCAL/notes.exe"
wine "$LOCAL\\notes.exe" &
NOTES_PID=$!
E2E_PIDS+=("$NOTES_PID")
wait_for 20 "the user's program's window" xdotool search --name '^kavro fake product$'
uninstall_silent "$LOCAL"
kill -0 "$NOTES_PID" 2>/dev/null || fail "the user's program in the folder was closed by the uninstall"
xdotool search --name '^kavro fake product$' >/dev/null || fail "the user's program lost its window"
[ "$(ls -A "$ULOCAL")" = notes.exe ] || fail "$LOCAL holds: $(ls -A "$ULOCAL")"
expect_uninstalled "$LOCAL" HKCU
for pid in $(probe pids notes.exe); do probe kill "$pid" notes.exe >/dev/null; done
wait_exit "$NOTES_PID" 20
rm -rf "$ULOCAL"

note "A Path entry that was there before the installation stays"
# hive WINFOLDER KIND KEY NAME TEXT-BEFORE: the entries differ in case and
# count, and each equals the folder.
while IFS='|' read -r folder kind key name before; do
    if [ "$kind" = per-user ]; then kreg add "$key" "$name" REG_EXPAND_SZ "$before"
    else kreg add "$key" "$name" REG_EXPAND_SZ "$MACHINE_PATH;$before"; before="$MACHINE_PATH;$before"; fi
    install_product "$folder" "$kind"
    grep -qx $'path none\r' "$(unix_path "$folder")/install-record.txt" ||
        fail "the record claims the Path entry: $(cat "$(unix_path "$folder")/install-record.txt")"
    uninstall_silent "$folder"
    [ ! -e "$(unix_path "$folder")" ] || fail "$folder is still there: $(listing "$(unix_path "$folder")")"
    [ "$(reg_value "$key" "$name")" = "$before" ] || fail "$kind Path after the uninstall: $(reg_value "$key" "$name"), was $before"
    reg_key_exists "HKLM\\$UNINSTALL_KEY" && fail "the uninstall key is still there"
    reg_key_exists "HKCU\\$UNINSTALL_KEY" && fail "the uninstall key is still there"
    restore_machine_path
    kreg delete 'HKCU\Environment' Path
done <<EOF
$PF|per-machine|$MACHINE_ENV|PATH|$PF
$LOCAL|per-user|HKCU\\Environment|Path|${LOCAL,,};C:\\kavro-e2e\\bin;$LOCAL
EOF

note "Directory links in the folder: the folders they point at keep their files"
mkdir -p "$CANARY/outside/deeper"
echo a >"$CANARY/outside/a.txt"
echo b >"$CANARY/outside/deeper/b.txt"
install_product "$PF" per-machine
record=$(tr -d '\r' <"$UPF/install-record.txt")
recorded_folder=$(sed -n 's/^folder //p' <<<"$record" | head -n1)
[ -n "$recorded_folder" ] || fail "the record lists no folder: $record"
recorded_folder=${recorded_folder//\\//}
# The user's links, at the top and inside a recorded folder: they stay,
# and so does the recorded folder that holds one.
ln -s "$CANARY/outside" "$UPF/linked"
ln -s "$CANARY/outside" "$UPF/$recorded_folder/plugins"
canary_before=$(listing "$CANARY")
uninstall_silent "$PF"
[ "$(listing "$CANARY")" = "$canary_before" ] || fail "the canary changed:"$'\n'"$(diff <(echo "$canary_before") <(listing "$CANARY") || true)"
expect_listing "$UPF" "$(printf '%s\n' "./$recorded_folder" "./$recorded_folder/plugins" ./linked)"
{ [ -L "$UPF/linked" ] && [ -L "$UPF/$recorded_folder/plugins" ]; } || fail "a link was replaced"
expect_uninstalled "$PF" HKLM
rm -rf "$UPF"

# A recorded folder that has become a link to a folder holding the same
# names: a walk that followed it would delete the canary's copies. Windows
# removes the link itself; Wine 8 can remove no link to a folder
# (RemoveDirectoryW follows it, DeleteFileW is denied), so there the
# uninstall stops at it, and only the canary is checked.
install_product "$PF" per-machine
mkdir -p "$CANARY/same-names"
cp -r "$UPF/$recorded_folder/." "$CANARY/same-names/"
canary_before=$(listing "$CANARY")
rm -rf "${UPF:?}/$recorded_folder"
ln -s "$CANARY/same-names" "$UPF/$recorded_folder"
# Removed (0) where the link can go, stopped at it (1603, 67 as Linux sees it) under Wine.
uninstall_silent "$PF" '0|67'
[ "$(listing "$CANARY")" = "$canary_before" ] || fail "the canary changed through a recorded link:"$'\n'"$(diff <(echo "$canary_before") <(listing "$CANARY") || true)"
[ "$(readlink "$UPF/$recorded_folder")" = "$CANARY/same-names" ] || [ ! -L "$UPF/$recorded_folder" ] ||
    fail "the recorded link was changed"
reset_state

# The same, asked: a link that cannot go is no file "in use" (no program
# holds it); where it goes, the uninstall ends as any other.
install_product "$LOCAL" per-user
mkdir -p "$CANARY/same-names-2"
cp -r "$ULOCAL/$recorded_folder/." "$CANARY/same-names-2/"
rm -rf "${ULOCAL:?}/$recorded_folder"
ln -s "$CANARY/same-names-2" "$ULOCAL/$recorded_folder"
uninstall_answering "$LOCAL" Return
wait_for 20 "the uninstaller's last message box" box_open
shown=$(probe box | cut -f4)
case "$shown" in
    'KAVRO has been uninstalled.'*) ;;
    'Some files KAVRO installed could not be removed, although no program holds them. KAVRO is still listed as installed: run the uninstaller again to retry.') ;;
    *) fail "the link the uninstall could not take gave: $shown" ;;
esac
expect_box 'ok*' "$shown"
answer Return
wait_exit "$UNINSTALLER_PID" 10
wait_script_ended
reset_state
rm -rf "$CANARY" "$ULOCAL"

note "A machine Path without System32: the key still goes"
kreg add "$MACHINE_ENV" PATH REG_EXPAND_SZ 'C:\kavro-e2e\bin'
install_product "$PF" per-machine
# The uninstaller started from here gets that Path, and with it its script.
seen=$(wine cmd /c 'echo %PATH%' | tr -d '\r')
[[ $seen != *[Ss]ystem32* ]] || fail "a process started here still finds System32 through Path: $seen"
uninstall_silent "$PF"
[ ! -e "$UPF" ] || fail "$PF is still there: $(listing "$UPF")"
reg_key_exists "HKLM\\$UNINSTALL_KEY" && fail "the uninstall key stays when Path lacks System32"
restore_machine_path

note "A folder named with '!' and '%', beside the name delayed expansion would make of it"
ODD='C:\kavro-apps\100% sure!\KAVRO'
UODD=$(unix_path "$ODD")
NEIGHBOUR="$APPS/100% sure/KAVRO"
mkdir -p "$NEIGHBOUR"
echo keep >"$NEIGHBOUR/canary.txt"
install_product "$ODD" per-machine
uninstall_silent "$ODD"
[ ! -e "$UODD" ] || fail "$ODD is still there: $(listing "$UODD")"
expect_uninstalled "$ODD" HKLM
expect_listing "$APPS/100% sure" "$(printf '%s\n' ./KAVRO './KAVRO/canary.txt: keep')"
rm -rf "$APPS"

note "A folder named outside the ANSI code page: both shortcuts go"
COMMON_LINKS=("$C/ProgramData/Microsoft/Windows/Start Menu/Programs/KAVRO.lnk" "$C/users/Public/Desktop/KAVRO.lnk")
install_product "$POLISH" per-machine
for link in "${COMMON_LINKS[@]}"; do [ -f "$link" ] || fail "no shortcut $link after the installation"; done
uninstall_silent "$POLISH"
[ ! -e "$UPOLISH" ] || fail "$POLISH is still there: $(listing "$UPOLISH")"
for link in "${COMMON_LINKS[@]}"; do [ ! -e "$link" ] || fail "the shortcut $link was left"; done
expect_uninstalled "$POLISH" HKLM
rm -rf "${UPOLISH%/*}"

note "The language file deleted by the user: everything still goes"
install_product "$PF" per-machine
rm "$UPF/install-lang.txt"
uninstall_silent "$PF"
[ ! -e "$UPF" ] || fail "$PF is still there: $(listing "$UPF")"
expect_uninstalled "$PF" HKLM

expect_listing "$SCRATCH" './canary.txt: scratch'
echo "uninstall_record: ok"
