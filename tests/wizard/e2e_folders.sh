#!/usr/bin/env bash
# Typed installation folders through the real wizard, by keys. Every refused
# folder shows its warning, the folder field keeps the keyboard focus (the
# next key lands in it), and nothing changes in the prefix: a folder with a
# user's file keeps it, and so does one whose files merely bear the
# package's names. A root or a drive-relative folder is refused as typed:
# the wizard's current folder, which C: names on drive C:, keeps the user's
# readme.txt (a name of the package's own). A folder holding only what a
# stopped installation left, byte for byte, typed with a trailing
# separator, is installed without it, so that the uninstall leaves no Path
# entry of it. The longest folder the page accepts installs and uninstalls
# completely; one character more is refused. A registered location that
# holds no installation (the same look-alike folder) is not what the
# upgrade installs into: the scope's folder is, and the Finished page says
# so.
# shellcheck source=../remove/e2e_lib.sh
source "$KAVRO_SOURCE/tests/remove/e2e_lib.sh"
# shellcheck source=wizard_lib.sh
source "$KAVRO_SOURCE/tests/wizard/wizard_lib.sh"
remove_init wizard-folders
USER_NAME=$(id -un)
PROFILE="C:\\users\\$USER_NAME"
for place in Desktop Documents Downloads; do
    [[ -d "$(unix_path "$PROFILE\\$place")" && ! -L "$(unix_path "$PROFILE\\$place")" ]] ||
        fail "$place is not a real folder of the prefix"
done

WORK="$E2E_WDIR\\Work"
mkdir -p "$(unix_path "$WORK")"
echo "my thesis" > "$(unix_path "$WORK")/thesis.docx"
# The user's own folder whose top-level names are the package's.
LOOK="$E2E_WDIR\\Look"
ULOOK=$(unix_path "$LOOK")
mkdir -p "$ULOOK/bin"
echo "my readme" > "$ULOOK/readme.txt"
echo "my notices" > "$ULOOK/notices.txt"
echo "my tool" > "$ULOOK/bin/tool.txt"
look_listing() { (cd "$ULOOK" && find . | LC_ALL=C sort | while read -r f; do echo "$f $( [ -f "$f" ] && cat "$f")"; done); }
LOOK_BEFORE=$(look_listing)
APPS='C:\kavro-apps'
mkdir -p "$(unix_path "$APPS")"
# A folder any user may write into (Wine reports mode 777 as Everyone
# allowed to write and delete): neither it nor a new folder inside it is a
# per-machine installation's.
SHARED="$APPS\\shared"
mkdir -p "$(unix_path "$SHARED")"
chmod 777 "$(unix_path "$SHARED")"
LONGEST="$APPS\\$(printf 'L%.0s' $(seq 1 $((238 - ${#APPS} - 1))))"
[ "${#LONGEST}" = 238 ] || fail "longest folder has ${#LONGEST} characters"
# The wizard's current folder (Wine takes it from the Unix one).
CURRENT="$E2E_DIR/current"
mkdir -p "$CURRENT"
echo "the user's readme" >"$CURRENT/readme.txt"
cd "$CURRENT"
snapshot "$E2E_DIR/before"

# to_options: a new wizard, per machine, on the Options page, the focus in
# the folder field.
to_options() {
    open_options_page
    key Tab
    focus_is 1004 || fail "Tab from Install goes to the folder field ($(focus))"
}

note "Refused folders, each with its warning"
# Each refusal proposes the scope's own folder, never one inside the refused one.
REFUSED="KAVRO cannot be installed into %s. Choose another folder, such as C:\\Program Files\\KAVRO."
OPEN_TO_OTHERS="Users without administrator rights could change %s, so KAVRO cannot be installed there for all users. Choose another folder, such as C:\\Program Files\\KAVRO."
to_options
while IFS='|' read -r typed text; do
    type_folder "$typed"
    key Return
    wait_dialog "KAVRO Installer|${text//%s/${typed%\\}}"
    key Return
    wait_for 10 "the warning to close" no_dialog
    next_caption_is "Install" || fail "'$typed' left the Options page"
    focus_is 1004 || fail "after the warning about '$typed' the focus is on $(focus)"
    key x
    wait_for 10 "the key after the warning to reach the field" field_holds "${typed}x"
done <<EOF
$WORK|The folder %s already holds files that are not part of KAVRO. Choose an empty folder or a new one.
$SHARED|$OPEN_TO_OTHERS
$SHARED\\KAVRO|$OPEN_TO_OTHERS
$LOOK|The folder %s already holds files that are not part of KAVRO. Choose an empty folder or a new one.
$PROFILE\\Documents|$REFUSED
$PROFILE\\Desktop\\|$REFUSED
$PROFILE\\Downloads|$REFUSED
$PROFILE\\AppData\\Local\\Programs|$REFUSED
C:\\windows|$REFUSED
C:\\Windows\\KAVRO|KAVRO cannot be installed into C:\\windows\\KAVRO. Choose another folder, such as C:\\Program Files\\KAVRO.
C:/WINDOWS/Temp/KAVRO|KAVRO cannot be installed into C:\\windows\\temp\\KAVRO. Choose another folder, such as C:\\Program Files\\KAVRO.
C:\\|KAVRO cannot be installed into C:\\. Choose another folder, such as C:\\Program Files\\KAVRO.
C:|$REFUSED
C:kavro|$REFUSED
\\\\server\\share|KAVRO cannot be installed into \\\\server\\share. Choose another folder, such as C:\\Program Files\\KAVRO.
Apps\\KAVRO|Please enter a full path, such as C:\\Program Files\\KAVRO.
   |Please enter an installation folder.
${LONGEST}L|The installation path is too long. Choose a shorter location.
EOF
close_wizard
wait_exit "$SETUP_PID" 20
[ "$(cat "$(unix_path "$WORK")/thesis.docx")" = "my thesis" ] || fail "the user's file is gone"
{ [ "$(ls "$CURRENT")" = readme.txt ] && [ "$(cat "$CURRENT/readme.txt")" = "the user's readme" ]; } ||
    fail "the wizard's current folder changed: $(ls "$CURRENT")"
for inside in KAVRO temp/KAVRO; do
    [ ! -e "$WINEPREFIX/drive_c/windows/$inside" ] || fail "C:\\windows\\$inside was made"
done
[ "$(look_listing)" = "$LOOK_BEFORE" ] || fail "the look-alike folder changed: $(look_listing)"
snapshot "$E2E_DIR/refused"
compare_state "$E2E_DIR/before" "$E2E_DIR/refused"
rmdir "$(unix_path "$SHARED")"
snapshot "$E2E_DIR/before"

# install_typed TYPED FOLDER: installs through the Options page with TYPED in
# the field; the installation must be recorded as FOLDER. Then uninstalls it
# and compares the prefix with the one before.
install_typed() {
    local typed=$1 folder=$2
    install_through_wizard "$typed"
    [ "$(reg_value "HKLM\\$UNINSTALL_KEY" InstallLocation)" = "$folder" ] ||
        fail "recorded as '$(reg_value "HKLM\\$UNINSTALL_KEY" InstallLocation)', not '$folder'"
    tr ';' '\n' <<<"$(reg_value "$MACHINE_ENV" PATH)" | grep -qxF "$folder" || fail "'$folder' is not in Path"
    local dir
    dir=$(unix_path "$folder")
    for f in kavro.exe bin/kavro-helper.exe uninstall.exe install-lang.txt; do
        [ -f "$dir/$f" ] || fail "$f missing in $folder"
    done
    key Escape  # closing on Finished starts nothing
    wait_exit "$SETUP_PID" 20
    uninstall_silently "$folder" HKLM
    snapshot "$E2E_DIR/after"
    compare_state "$E2E_DIR/before" "$E2E_DIR/after"
}

note "A stopped installation (its files byte for byte), typed with a trailing separator"
OWN="$APPS\\KAVRO"
mkdir -p "$(unix_path "$OWN")/bin"
printf pl > "$(unix_path "$OWN")/install-lang.txt"
cp "$KAVRO_BUILD/product-root/readme.txt" "$(unix_path "$OWN")/readme.txt"
install_typed "$OWN\\" "$OWN"

note "The longest folder the page accepts (${#LONGEST} characters)"
install_typed "$LONGEST" "$LONGEST"
rmdir "$(unix_path "$APPS")"

note "A registered location that holds no installation: the upgrade installs into the scope's folder"
PF='C:\Program Files\KAVRO'
snapshot "$E2E_DIR/before-upgrade"
kreg add "HKLM\\$UNINSTALL_KEY" InstallLocation REG_SZ "$LOOK" >/dev/null
start_setup --upgrade
wait_window 30
wait_next "Update"
key Return
wait_next "Finish" 60
[ "$(look_listing)" = "$LOOK_BEFORE" ] || fail "the upgrade changed the look-alike folder: $(look_listing)"
[ -f "$(unix_path "$PF")/kavro.exe" ] || fail "the upgrade did not install into $PF"
[ "$(reg_value "HKLM\\$UNINSTALL_KEY" InstallLocation)" = "$PF" ] ||
    fail "registered as '$(reg_value "HKLM\\$UNINSTALL_KEY" InstallLocation)'"
tree=$(wine "$E2E_WROOT\\support\\kavro_access.exe" tree | tr -d '\r' | cut -f1,2)
for line in "Location: $PF" "The previous version's folder holds no installation of KAVRO and was left as it was; only its registration was removed."; do
    grep -qxF "$(printf 'text\t%s' "$line")" <<<"$tree" || fail "the Finished page does not say '$line': $tree"
done
key Escape
wait_exit "$SETUP_PID" 20
uninstall_silently "$PF" HKLM
[ "$(look_listing)" = "$LOOK_BEFORE" ] || fail "the uninstall changed the look-alike folder: $(look_listing)"
snapshot "$E2E_DIR/after-upgrade"
compare_state "$E2E_DIR/before-upgrade" "$E2E_DIR/after-upgrade"
rm -r "$ULOOK"
echo "wizard folders: ok"
