#!/usr/bin/env bash
# DLLs planted beside the setup program are never loaded: the wizard starts
# normally and no marker appears, while a program without the protection,
# started from the same folder, does load them.
# shellcheck source=../e2e/lib.sh
source "${KAVRO_SOURCE:?}/tests/e2e/lib.sh"
e2e_init plant
planted="dwmapi uxtheme version gdiplus comctl32"
for dll in $planted; do cp "$KAVRO_BUILD/trust/kavro_marker.dll" "$E2E_DIR/$dll.dll"; done
cp "$KAVRO_BUILD/trust/kavro_plant_probe.exe" "$E2E_DIR/"

# Control: the prefix does prefer the planted copy for an unprotected load.
out=$(wine "$E2E_WDIR\\kavro_plant_probe.exe" dwmapi.dll | tr -d '\r')
[[ $out == loaded && -f "$E2E_DIR/dwmapi.dll.loaded" ]] || fail "control load did not pick the planted DLL ($out)"
rm -f "$E2E_DIR"/*.loaded

planted_loaded() { ls "$E2E_DIR"/*.loaded >/dev/null 2>&1; }
window_or_planted() { planted_loaded || window_visible; }
start_setup
wait_for 30 "the wizard window" window_or_planted
planted_loaded && fail "planted DLLs were loaded: $(cd "$E2E_DIR" && ls -- *.loaded)"
# The window has painted (GDI+, DWM and the subclassed buttons are in use).
close_wizard_confirmed "$SETUP_PID"
[ "$EXIT_CODE" = "$EXIT_CANCELLED" ] || fail "exit code $EXIT_CODE with planted DLLs beside the program, expected the cancel's $EXIT_CANCELLED"
loaded=$(cd "$E2E_DIR" && ls -- *.loaded 2>/dev/null) || true
[ -z "$loaded" ] || fail "planted DLLs were loaded: $loaded"
echo "plant: ok"
