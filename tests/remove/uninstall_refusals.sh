#!/usr/bin/env bash
# Folders the uninstaller must not delete. The setup program started with
# --uninstall from a download folder (no installation in it: a kavro.exe the
# user keeps there is not one) refuses and keeps every file; so it does on
# the Desktop and in Downloads themselves; when that folder is the registered
# location, only the registration goes. An uninstaller at a drive root is
# refused.
source "$(dirname "$0")/e2e_lib.sh"
remove_init uninstall-refusals

INVALID='Uninstall aborted: invalid installation directory.'
echo "my notes" > "$E2E_DIR/notes.txt"
echo "the user's own" > "$E2E_DIR/kavro.exe"

# The download folder keeps its files, and no cleanup script is written.
expect_files_kept() {
    [[ -f "$E2E_DIR/KavroInstaller.exe" && $(cat "$E2E_DIR/notes.txt") == "my notes" &&
        $(cat "$E2E_DIR/kavro.exe") == "the user's own" ]] || fail "a file of the download folder was touched"
    no_cleanup_script || fail "a cleanup script was written"
}

# The Desktop and Downloads themselves, with the setup program, a kavro.exe
# of the user's and a document: asked or silent, nothing goes. (Real folders
# of the prefix; a link out of it would fail here, before anything runs.)
USER_NAME=$(id -un)
for place in Desktop Downloads; do
    wplace="C:\\users\\$USER_NAME\\$place"
    uplace=$(unix_path "$wplace")
    [[ -d "$uplace" && ! -L "$uplace" ]] || fail "$wplace is not a real folder of the prefix"
    cp "$KAVRO_BUILD/KavroInstaller.exe" "$uplace/KavroInstaller.exe"
    echo "the user's own" > "$uplace/kavro.exe"
    echo "thesis" > "$uplace/thesis.docx"
    start_uninstaller "$wplace\\KavroInstaller.exe" --uninstall
    expect_box 'ok*' "$INVALID"
    answer Return
    wait_exit "$UNINSTALLER_PID" 10
    expect_exit "$EXIT_FAILED" "the silent uninstaller in $place" \
        as_admin "$wplace\\KavroInstaller.exe" --uninstall --silent --removedata
    [[ $(cat "$uplace/kavro.exe") == "the user's own" && $(cat "$uplace/thesis.docx") == thesis &&
        -f "$uplace/KavroInstaller.exe" ]] || fail "a file in $place was touched"
    no_cleanup_script || fail "a cleanup script was written for $place"
    rm -f "$uplace/KavroInstaller.exe" "$uplace/kavro.exe" "$uplace/thesis.docx"
done

start_uninstaller "$E2E_EXE" --uninstall
expect_box 'ok*' "$INVALID"
answer Return
wait_exit "$UNINSTALLER_PID" 10
[ "$EXIT_CODE" = "$EXIT_FAILED" ] || fail "exit code $EXIT_CODE, expected 1603 ($EXIT_FAILED)"
expect_files_kept

start_uninstaller "$E2E_EXE" --uninstall --silent --removedata
wait_exit "$UNINSTALLER_PID" 10
[ "$EXIT_CODE" = "$EXIT_FAILED" ] || fail "silent exit code $EXIT_CODE, expected 1603 ($EXIT_FAILED)"
expect_files_kept

# Registered here (HKCU first, as the installed location is looked up), with a
# Run value and a shortcut: the registration alone is removed, once the user
# has been asked, and the message says that no file went, and why. No (the
# default) changes nothing.
kreg add "HKCU\\$UNINSTALL_KEY" InstallLocation REG_SZ "$E2E_WDIR"
kreg add "HKLM\\$UNINSTALL_KEY" InstallLocation REG_SZ "$E2E_WDIR"
kreg add "HKCU\\$RUN_KEY" KAVRO REG_SZ "\"$E2E_WDIR\\kavro.exe\""
touch "$USER_DESKTOP/KAVRO.lnk"
snapshot "$E2E_DIR/registered"
REGISTRATION_QUESTION="The folder $E2E_WDIR holds no record of what KAVRO installed there, so no file can be removed from it.\\n\\nRemove KAVRO from the list of installed apps, with its shortcuts and startup entry? The folder is left as it is."
start_uninstaller "$E2E_EXE" --uninstall
expect_box 'yes,no*' "$REGISTRATION_QUESTION"
answer Return
wait_exit "$UNINSTALLER_PID" 10
[ "$EXIT_CODE" = "$EXIT_CANCELLED" ] || fail "declined: exit code $EXIT_CODE, expected $EXIT_CANCELLED"
snapshot "$E2E_DIR/declined"
compare_state "$E2E_DIR/registered" "$E2E_DIR/declined"
start_uninstaller "$E2E_EXE" --uninstall
expect_box 'yes,no*' "$REGISTRATION_QUESTION"
answer Tab Return
expect_box 'ok*' "Only KAVRO's registration, shortcuts and startup entry were removed. No file was removed from $E2E_WDIR: it holds no record of what KAVRO installed there."
answer Return
wait_exit "$UNINSTALLER_PID" 10
expect_files_kept
snapshot "$E2E_DIR/unregistered"
grep -q 'InstallLocation' "$E2E_DIR/unregistered" && fail "an uninstall key is left"
grep -q '^run-user *$' "$E2E_DIR/unregistered" || fail "the Run value is left"
# A shortcut goes only when it points into the folder; this one names none.
grep -q "^file ./users/$(id -un)/Desktop/KAVRO.lnk" "$E2E_DIR/unregistered" || fail "an unreadable shortcut was removed"
rm -f "$USER_DESKTOP/KAVRO.lnk"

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
no_cleanup_script || fail "a cleanup script was written for the drive root"
echo "uninstall_refusals: ok"
