#!/usr/bin/env bash
# The wizard window appears as the program's own, centred, and the process
# ends with the cancel's code (1602) when it is closed before installing;
# the uninstaller mode opens no window and refuses a download folder (1603).
source "$(dirname "$0")/lib.sh"
e2e_init startup

start_setup
wait_window 30
read -r hwnd pid x y w h _ title < <(winquery find KavroInstallerWnd)
note "window $hwnd pid $pid at $x,$y size ${w}x$h title '$title'"
[ "$title" = "KAVRO Installer" ] || fail "title '$title'"
[[ $w == 800 && $h == 552 ]] || fail "size ${w}x$h"
screen=$(xdpyinfo | awk '/dimensions:/{print $2}')
sw=${screen%x*}; sh=${screen#*x}
[[ $x == "$(( (sw - 800) / 2 ))" && $y == "$(( (sh - 552) / 2 ))" ]] || fail "not centred on ${sw}x$sh: $x,$y"
# The whole window is client area: X sees exactly 800x552 at the same place.
geometry=$(xdotool search --name '^KAVRO Installer$' getwindowgeometry --shell | tr '\n' ' ')
note "X window: $geometry"
echo "$geometry" | grep -q 'WIDTH=800 HEIGHT=552' || fail "X window geometry $geometry"

close_wizard_confirmed "$SETUP_PID"
[ "$EXIT_CODE" = "$EXIT_CANCELLED" ] || fail "exit code $EXIT_CODE after a confirmed cancel, expected 1602 ($EXIT_CANCELLED)"

# Uninstaller mode from a download folder: any letter case, no window, the
# folder refused.
e2e_init startup-uninstall
echo "keep me" > "$E2E_DIR/notes.txt"
start_setup --UnInstall --Silent
wait_exit "$SETUP_PID" 60
[ "$EXIT_CODE" = "$EXIT_FAILED" ] || fail "uninstaller mode exit code $EXIT_CODE, expected 1603 ($EXIT_FAILED)"
no_window || fail "the uninstaller mode left a window"
[[ -f "$E2E_DIR/notes.txt" && -f "$E2E_DIR/KavroInstaller.exe" ]] || fail "files of the download folder were removed"
echo "startup: ok"
