# Folders the uninstaller must not delete. The setup program started with
# --uninstall from a download folder (no product in it) refuses and keeps
# every file; when that folder is the registered location, only the
# registration goes. An uninstaller at a drive root is refused.
source "$(dirname "$0")/e2e_lib.sh"
remove_init uninstall-refusals

INVALID='Uninstall aborted: invalid installation directory.'
echo "my notes" > "$E2E_DIR/notes.txt"

# The download folder keeps both its files, and no cleanup script is written.
expect_files_kept() {
    [ -f "$E2E_DIR/KavroInstaller.exe" ] && [ "$(cat "$E2E_DIR/notes.txt")" = "my notes" ] ||
        fail "a file of the download folder was touched"
    [ ! -e "$SCRIPT_FILE" ] || fail "a cleanup script was written"
}

start_uninstaller "$E2E_EXE" --uninstall
expect_box 'ok*' "$INVALID"
answer Return
wait_exit "$UNINSTALLER_PID" 10
[ "$EXIT_CODE" = 0 ] || fail "exit code $EXIT_CODE"
expect_files_kept

start_uninstaller "$E2E_EXE" --uninstall --silent --removedata
wait_exit "$UNINSTALLER_PID" 10
[ "$EXIT_CODE" = 0 ] || fail "silent exit code $EXIT_CODE"
expect_files_kept

# Registered here (HKCU first, as the installed location is looked up), with a
# Run value and a shortcut: the registration alone is removed.
kreg add "HKCU\\$UNINSTALL_KEY" InstallLocation REG_SZ "$E2E_WDIR"
kreg add "HKLM\\$UNINSTALL_KEY" InstallLocation REG_SZ "$E2E_WDIR"
kreg add "HKCU\\$RUN_KEY" KAVRO REG_SZ "\"$E2E_WDIR\\kavro.exe\""
touch "$USER_DESKTOP/KAVRO.lnk"
snapshot "$E2E_DIR/registered"
start_uninstaller "$E2E_EXE" --uninstall
expect_box 'ok*' 'KAVRO has been uninstalled.'
answer Return
wait_exit "$UNINSTALLER_PID" 10
expect_files_kept
snapshot "$E2E_DIR/unregistered"
grep -q 'InstallLocation' "$E2E_DIR/unregistered" && fail "an uninstall key is left"
grep -q '^run-user *$' "$E2E_DIR/unregistered" || fail "the Run value is left"
grep -q "^file ./users/$(id -un)/Desktop/KAVRO.lnk" "$E2E_DIR/unregistered" && fail "the desktop shortcut is left"

# A registration that names another folder does not count.
kreg add "HKCU\\$UNINSTALL_KEY" InstallLocation REG_SZ 'C:\Program Files\KAVRO'
start_uninstaller "$E2E_EXE" --uninstall
expect_box 'ok*' "$INVALID"
answer Return
wait_exit "$UNINSTALLER_PID" 10
reg_key_exists "HKCU\\$UNINSTALL_KEY" || fail "a foreign registration was removed"
kreg delete "HKCU\\$UNINSTALL_KEY"

# At a drive root the folder is "C:".
cp "$KAVRO_BUILD/KavroInstaller.exe" "$WINEPREFIX/drive_c/kavro-uninstall.exe"
start_uninstaller 'C:\kavro-uninstall.exe' --uninstall
expect_box 'ok*' "$INVALID"
answer Return
wait_exit "$UNINSTALLER_PID" 10
rm -f "$WINEPREFIX/drive_c/kavro-uninstall.exe"
[ ! -e "$SCRIPT_FILE" ] || fail "a cleanup script was written for the drive root"
echo "uninstall_refusals: ok"
