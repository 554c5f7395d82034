#!/usr/bin/env bash
# One setup at a time, for real under Wine (where every process is elevated,
# so each setup takes the machine's guard as well as the session's):
#  - two wizards started together: one window, and the other process ends
#    with 1618 (ERROR_INSTALL_ALREADY_RUNNING); a third started without
#    administrator rights hands over to its relaunch, which meets the guard;
#  - a setup started while an uninstall shows its final message waits for
#    it, and with the message still open refuses: "KAVRO Setup is already
#    running.", 1618, no window;
#  - a setup started before that message is answered installs into the same
#    folder once the uninstall has ended, and keeps its installation after
#    the uninstall's cleanup script is done.
source "$(dirname "$0")/e2e_lib.sh"
# shellcheck source=../wizard/wizard_lib.sh
source "$KAVRO_SOURCE/tests/wizard/wizard_lib.sh"
remove_init one-setup

FOLDER='C:\Program Files\KAVRO'
UFOLDER=$(unix_path "$FOLDER")
MACHINE_DATA_QUESTION="Also remove KAVRO application data and settings for ALL users?\\n\\nThis deletes each user's AppData\\Roaming\\KAVRO and AppData\\Local\\KAVRO and cannot be undone."
wizard_windows() { probe windows KavroInstallerWnd; }
running() { kill -0 "$1" 2>/dev/null; }
setup_box_open() { probe box 'KAVRO Installer' >/dev/null; }

note "two wizards started together"
start_setup; first=$SETUP_PID
start_setup; second=$SETUP_PID
one_ended() { ! running "$first" || ! running "$second"; }
wait_for 60 "one of the two wizards to end" one_ended
if running "$first"; then ended=$second survivor=$first; else ended=$first survivor=$second; fi
wait_exit "$ended" 10
[ "$EXIT_CODE" = "$EXIT_ALREADY_RUNNING" ] || fail "the second wizard ended with $EXIT_CODE, expected 1618 (82)"
wait_window 30
[ "$(wizard_windows)" = 1 ] || fail "$(wizard_windows) wizard windows"
running "$survivor" || fail "the first wizard ended too"

# The second one started without administrator rights, as a user starts it:
# its first copy takes no guard and hands over to its relaunch, which meets
# the running wizard's guard and ends. Under Wine 10 that copy is elevated,
# as on Windows (under Wine 8 it is not, and meets the session's guard).
note "a second wizard without administrator rights: only its relaunched copy meets the guard"
caught="$E2E_DIR/relaunched"
wine "$E2E_WROOT\\support\\remove_probe.exe" catch 'KavroInstaller.exe" --elevated' 120 >"$caught" &
watcher=$!
E2E_PIDS+=("$watcher")
wait_for 30 "the watcher to start" grep -q '^watching' "$caught"
expect_exit 0 "the second wizard's first copy, which hands over to its relaunch" lowlaunch "$E2E_EXE"
wait_exit "$watcher" 150
[ "$EXIT_CODE" = 0 ] || fail "no relaunched copy was seen (watcher exit $EXIT_CODE)"
IFS=$'\t' read -r relaunched elevated _ < <(sed -n '2s/\r$//p' "$caught")
[ "$elevated" = "$RUNAS_ELEVATED" ] || fail "the relaunched copy's elevation is $elevated, expected $RUNAS_ELEVATED"
relaunch_ended() {
    local pids
    pids=$(probe pids KavroInstaller.exe) || return 1
    ! grep -qx "$relaunched" <<<"$pids"
}
wait_for 60 "the relaunched copy to end at the guard" relaunch_ended
[ "$(wizard_windows)" = 1 ] || fail "$(wizard_windows) wizard windows after the second start"
running "$survivor" || fail "the first wizard ended at the second start"
close_wizard
wait_exit "$survivor" 20
[ "$EXIT_CODE" = "$EXIT_CANCELLED" ] || fail "the wizard that ran ended with $EXIT_CODE, expected the cancel's 1602 ($EXIT_CANCELLED)"

note "a setup started while an uninstall's final message is open"
install_product "$FOLDER" per-machine
start_uninstaller "$FOLDER\\uninstall.exe" --uninstall
expect_box 'yes,no*' "Are you sure you want to uninstall KAVRO?\\n\\nThe files KAVRO installed will be removed from:\\n$FOLDER"
answer Tab Return
expect_box 'yes,no*' "$MACHINE_DATA_QUESTION"
answer Return
expect_box 'ok*' 'KAVRO has been uninstalled.'
uninstall_box=$BOX_WINDOW
start_setup; refused=$SETUP_PID
# It waits without a window, then refuses, the uninstaller's box still open.
wait_for 60 "the setup to say that another one runs" setup_box_open
line=$(probe box 'KAVRO Installer')
IFS=$'\t' read -r setup_box _ buttons text <<<"$line"
[ "$buttons|$text" = 'ok*|KAVRO Setup is already running.' ] || fail "the setup's box: $buttons|$text"
[ "$(wizard_windows)" = 0 ] || fail "a wizard window opened while the uninstall ran"
box_closed "$uninstall_box" && fail "the uninstaller's box went"
keys_to "hwnd:$setup_box" Return
wait_exit "$refused" 20
[ "$EXIT_CODE" = "$EXIT_ALREADY_RUNNING" ] || fail "the refusing setup ended with $EXIT_CODE, expected 1618 (82)"
[ -e "$UFOLDER/uninstall.exe" ] || fail "the folder went while the uninstaller was still running"

note "a setup that waits for the uninstall, then installs into the same folder"
start_setup; waiting=$SETUP_PID
setup_started() { [ -n "$(probe pids KavroInstaller.exe)" ]; }
wait_for 30 "the setup's process" setup_started
BOX_WINDOW=$uninstall_box
answer Return
wait_exit "$UNINSTALLER_PID" 20
[ "$EXIT_CODE" = 0 ] || fail "the uninstaller ended with $EXIT_CODE"
wait_window 40
wait_next "Next  ›"
key Return
# The uninstall key may or may not be gone yet: the cleanup script is at work.
previous_or_welcome() { snap; [[ "$(caption 1001)" == "Uninstall and continue" || "$(caption 1001)" == "Next  ›" ]]; }
wait_for 15 "the page after Language" previous_or_welcome
if [ "$(caption 1001)" = "Uninstall and continue" ]; then key Return; wait_next "Next  ›" 60; fi
key Return; wait_next "Accept  ›"
key Return; wait_next "Install"
snap; [ "$(caption 1004)" = "$FOLDER" ] || fail "proposed folder '$(caption 1004)'"
key Return
wait_next "Finish" 120
wait_pixels "the success page" one-setup 36,268=$TEXT_COLOUR
close_wizard
wait_exit "$waiting" 20
[ "$EXIT_CODE" = 0 ] || fail "the installing setup ended with $EXIT_CODE"
wait_script_ended
[[ -f "$UFOLDER/kavro.exe" && -f "$UFOLDER/uninstall.exe" ]] || fail "the new installation lost its files"
[ "$(reg_value "HKLM\\$UNINSTALL_KEY" InstallLocation)" = "$FOLDER" ] || fail "the new installation lost its key"
case ";$(reg_value "$MACHINE_ENV" PATH);" in *";$FOLDER;"*) ;; *) fail "the new installation lost its Path entry" ;; esac
uninstall_silently "$FOLDER" HKLM
echo "one_setup: ok"
