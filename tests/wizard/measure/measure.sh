#!/usr/bin/env bash
# Measurements of the wizard under Wine (not a test: the numbers depend on
# the machine). Run with the environment of the end-to-end scripts, e.g.
#   KAVRO_BUILD=... KAVRO_SOURCE=... WINEPREFIX=... DISPLAY=... bash measure.sh
#  1. process start to the first painted frame (the Next button's #00ADEE on
#     screen), cold and with a warm wineserver;
#  2. CPU time per second of the wizard's process (and of Xvfb) on the
#     Installing page while the segment swings, against a still page.
source "$(dirname "$0")/../wizard_lib.sh"
e2e_init wizard-measure
here=$(cd "$(dirname "$0")" && pwd)
tool="$KAVRO_BUILD/test-work/first_frame"
cc -O2 -o "$tool" "$here/first_frame.c" -lX11
read -r sw sh < <(xdpyinfo | awk '/dimensions:/{split($2, a, "x"); print a[1], a[2]}')
nx=$(( (sw - 800) / 2 + 700 )); ny=$(( (sh - 552) / 2 + 516 ))
for run in 1 2 3 4 5; do
    ms=$("$tool" $nx $ny 00ADEE -- wine "$E2E_EXE")
    note "first frame, run $run: $ms ms"
    close_wizard
    # The next start waits until this process has ended.
    wait_for 20 "the wizard's process to end" bash -c "! pgrep -f 'wizard-measure.[K]avroInstaller' >/dev/null"
done

cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
hz=$(getconf CLK_TCK)
# The X server of this display: the owner of its socket.
xvfb=$(ss -xlpn 2>/dev/null | awk -v s="/tmp/.X11-unix/X${DISPLAY#:}" '$5 == s' | grep -o 'pid=[0-9]*' | head -n1 | cut -d= -f2)
sample() {  # PID SECONDS: CPU ms per second of PID (and of Xvfb)
    local a b xa xb
    a=$(cpu_ticks "$1"); [ -n "$xvfb" ] && xa=$(cpu_ticks "$xvfb")
    sleep "$2"
    b=$(cpu_ticks "$1"); [ -n "$xvfb" ] && xb=$(cpu_ticks "$xvfb")
    echo "wizard $(( (b - a) * 1000 / hz / $2 )) ms/s, Xvfb $(( (${xb:-0} - ${xa:-0}) * 1000 / hz / $2 )) ms/s"
}
set_extract_delay 20000
trap 'set_extract_delay 0 >/dev/null 2>&1 || true; e2e_cleanup' EXIT
open_options_page
sleep 1
note "Options page (still): $(sample "$SETUP_PID" 5)"
key Return; wait_next "Installing…"
sleep 1
note "Installing page (animated): $(sample "$SETUP_PID" 5)"
wait_next "Finish" 60
set_extract_delay 0
key Escape
wait_for 20 "the wizard to close" no_window
uninstall_silently 'C:\Program Files\KAVRO' HKLM
