#!/usr/bin/env bash
# Whole installations through the wizard with keys only: per machine, the
# PreviousVersion page after it, per user in Polish through the relaunch,
# and the upgrade of that copy; Finish with the launch box starts the
# product, closing on Finished starts nothing.
source "$(dirname "$0")/wizard_lib.sh"
e2e_init wizard-install
USER_NAME=$(wine cmd /c 'echo %USERNAME%' | tr -d '\r')
PF='C:\Program Files\KAVRO'
LOCAL="C:\\users\\$USER_NAME\\AppData\\Local\\Programs\\KAVRO"
COMMON_PROGRAMS="$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs"
USER_PROGRAMS="$WINEPREFIX/drive_c/users/$USER_NAME/AppData/Roaming/Microsoft/Windows/Start Menu/Programs"
product_window() { winquery find KavroProductWnd >/dev/null 2>&1; }

# Holds the first installation on its Installing page until its checks are
# done.
hold_extraction
trap 'end_extraction_hold >/dev/null 2>&1 || true; e2e_cleanup' EXIT

note "Per machine: Language, Welcome, License, Options with Enter"
open_options_page
expect "per-machine folder" eq "$(caption 1004)" "$PF"
key Return
wait_next "Installing…"
note "Installing page"
expect "Next disabled, Back hidden, focus on the window" eq "$(enabled 1001)$(visible 1002)$(focus)" "00main"
wait_pixels "disabled Next" installing-1 660,516=$ACCENT_DISABLED 10,478=$FOOTER_LINE
first=$SHOT
moved() { shot installing-2; crops_differ "$first" "$SHOT" 30 298 740 6; }
wait_for 5 "the progress segment to move" moved
key Tab
focus_is main || fail "Tab on Installing moved the focus to $(focus)"
key Return
key Escape
wait_dialog "KAVRO Installer|Please wait for the installation to finish."
key Return
wait_for 10 "the information box to close" no_dialog
next_caption_is "Installing…" || fail "the Installing page was left while its extraction was held"
release_extraction

wait_next "Finish" 60
note "Finished page (per machine)"
expect "Finish enabled and focused, Back hidden" eq "$(enabled 1001)$(focus)$(visible 1002)" "110010"
wait_pixels "launch box ticked" finished-machine 36,268=$TEXT_COLOUR 660,516=$ACCENT
dir=$(unix_path "$PF")
for f in kavro.exe uninstall.exe install-lang.txt; do [ -f "$dir/$f" ] || fail "$f missing in $PF"; done
[ "$(cat "$dir/install-lang.txt")" = en ] || fail "language file: $(cat "$dir/install-lang.txt")"
[ "$(reg_value "HKLM\\$UNINSTALL_KEY" InstallLocation)" = "$PF" ] || fail "HKLM uninstall key"
[ -f "$COMMON_PROGRAMS/KAVRO.lnk" ] || fail "common Start-menu shortcut"
[ -f "$WINEPREFIX/drive_c/users/Public/Desktop/KAVRO.lnk" ] || fail "common desktop shortcut"
[ -n "$(reg_value 'HKCU\Software\Microsoft\Windows\CurrentVersion\Run' KAVRO)" ] || fail "run value"
key Tab
focus_is main || fail "Tab from Finish goes to the launch box"
key Tab
focus_is 1001 || fail "Tab from the launch box goes to Finish"
key Return
wait_exit "$SETUP_PID" 20
[ "$EXIT_CODE" = 0 ] || fail "exit code $EXIT_CODE after Finish"
wait_for 20 "the product to start" product_window
winquery close KavroProductWnd
wait_for 20 "the product to close" no_window_of KavroProductWnd
end_extraction_hold

note "PreviousVersion page: Uninstall and continue, then Welcome"
start_setup
wait_window 30
wait_next "Next  ›"
key Return
wait_next "Uninstall and continue"
expect "Back shown and enabled" eq "$(visible 1002)$(enabled 1002)" 11
# Above the caption: "Uninstall and continue" spans x 660 in Debian 13's Inter.
wait_pixels "PreviousVersion page" previous-version 400,88=$RULE 660,502=$ACCENT
key Tab
focus_is 1002 || fail "Tab from Next goes to Back on PreviousVersion"
key Tab
focus_is 1001 || fail "Tab from Back goes to Next on PreviousVersion"
key Return
wait_next "Next  ›" 60
[ ! -e "$dir/kavro.exe" ] || fail "the previous version's program is still there"
reg_key_exists "HKLM\\$UNINSTALL_KEY" && fail "the previous version's uninstall key is still there"
[ ! -e "$COMMON_PROGRAMS/KAVRO.lnk" ] || fail "the previous version's shortcut is still there"
close_wizard
wait_exit "$SETUP_PID" 20

# The per-user path: a copy given --elevated that has only the limited token
# (what Wine 8's relaunch gave; Wine 10's relaunch elevates, as Windows').
note "Per user, in Polish: the --elevated copy without administrator rights"
wine "$E2E_WROOT\\support\\kavro_lowlaunch.exe" "$E2E_EXE" --elevated &
E2E_PIDS+=("$!")
wait_window 30
wait_next "Next  ›"
key Down; wait_next "Dalej  ›"
key Return; wait_next "Dalej  ›"
key Return; wait_next "Akceptuję  ›"
key Return; wait_next "Zainstaluj"
expect "per-user folder" eq "$(caption 1004)" "$LOCAL"
key Return
wait_next "Zakończ" 60
dir=$(unix_path "$LOCAL")
[ "$(cat "$dir/install-lang.txt")" = pl ] || fail "language file of the Polish installation"
[ "$(reg_value "HKCU\\$UNINSTALL_KEY" InstallLocation)" = "$LOCAL" ] || fail "HKCU uninstall key"
reg_key_exists "HKLM\\$UNINSTALL_KEY" && fail "a per-user installation wrote the HKLM key"
[ -f "$USER_PROGRAMS/KAVRO.lnk" ] || fail "per-user Start-menu shortcut"
key Escape  # closing on Finished: no confirmation, and the product is not started
wait_for 20 "the wizard to close on Finished" no_window

note "Upgrade of the Polish copy: Update, Installing, Finished, the user's files kept"
mkdir -p "$dir/saves"
echo slot >"$dir/saves/slot1.sav"
echo mine >"$dir/notes.txt"
# Per user, as it was installed: an elevated upgrade would not read HKCU.
# The --elevated copy with the limited token, as for the installation (Wine
# 10's relaunch would elevate).
wine "$E2E_WROOT\\support\\kavro_lowlaunch.exe" "$E2E_EXE" --upgrade --elevated &
SETUP_PID=$!
E2E_PIDS+=("$SETUP_PID")
wait_window 30
wait_next "Zaktualizuj"
expect "Update: Back hidden, Next focused" eq "$(visible 1002)$(focus)" 01001
wait_pixels "Update page" update 400,88=$RULE 660,516=$ACCENT
key Return
wait_next "Zakończ" 60
expect "upgrade succeeded: launch box shown" eq "$(enabled 1001)" 1
wait_pixels "launch box after the upgrade" finished-upgrade 36,268=$TEXT_COLOUR
[[ -f "$dir/kavro.exe" && $(cat "$dir/install-lang.txt") == pl ]] || fail "upgraded copy in $LOCAL"
[[ $(cat "$dir/saves/slot1.sav") == slot && $(cat "$dir/notes.txt") == mine ]] || fail "the upgrade lost the user's files"
kept="Niektóre pliki w $LOCAL zostały zachowane, ponieważ nie zostały zainstalowane przez KAVRO."
wine "$E2E_WROOT\\support\\kavro_access.exe" tree | tr -d '\r' | cut -f1,2 | grep -qxF "$(printf 'text\t%s' "$kept")" ||
    fail "the Finished page does not say the user's files were kept: $(wine "$E2E_WROOT\\support\\kavro_access.exe" tree)"
rm -r "$dir/saves" "$dir/notes.txt"
product_window && fail "the product was started by closing on Finished"
close_wizard
wait_for 20 "the upgraded wizard to close" no_window
[ "$(reg_value "HKCU\\$UNINSTALL_KEY" InstallLocation)" = "$LOCAL" ] || fail "the upgrade's HKCU uninstall key"
reg_key_exists "HKLM\\$UNINSTALL_KEY" && fail "the per-user upgrade wrote the HKLM key"
uninstall_silently "$LOCAL" HKCU
echo "wizard install: ok"
