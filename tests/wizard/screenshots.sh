#!/usr/bin/env bash
# Screenshots of every page of the wizard into $KAVRO_SHOTS_OUT (PNG, the
# window's 800x552 client area), walked with keys through the end-to-end
# harness: a first installation, the PreviousVersion page it leads to, the
# Update page of --upgrade, then the installation is removed again.
# Run through tools/make-screenshots.
source "$(dirname "$0")/wizard_lib.sh"
: "${KAVRO_SHOTS_OUT:?}"
mkdir -p "$KAVRO_SHOTS_OUT"
e2e_init wizard-screenshots
save() { cp "$SHOT" "$KAVRO_SHOTS_OUT/$1.png"; note "$KAVRO_SHOTS_OUT/$1.png"; }
settled() { shot "$1"; sleep 0.3; local first=$SHOT; cp "$first" "$SHOTS/$1-a.png"; shot "$1"; crops_same "$SHOTS/$1-a.png" "$SHOT" 0 0 800 552; }
# A page is taken once two shots in a row agree (its paint has finished).
take() { wait_for 10 "the $1 page to settle" settled "$1"; save "$2"; }

hold_extraction
trap 'end_extraction_hold >/dev/null 2>&1 || true; e2e_cleanup' EXIT
start_setup
wait_window 30
wait_next "Next  ›";      take language 1-language
key Return; wait_next "Next  ›";   take welcome 3-welcome
key Return; wait_next "Accept  ›"; take license 4-license
key Return; wait_next "Install";   take options 5-options
key Return; wait_next "Installing…"
shot installing; save 6-installing
release_extraction
wait_next "Finish" 60;    take finished 7-finished
key Escape; wait_for 20 "the wizard to close" no_window
end_extraction_hold

start_setup
wait_window 30
wait_next "Next  ›"
key Return; wait_next "Uninstall and continue"; take previous 2-previous-version
close_wizard
wait_exit "$SETUP_PID" 20

start_setup --upgrade
wait_window 30
wait_next "Update";        take update 8-update
close_wizard
wait_exit "$SETUP_PID" 20
uninstall_silently 'C:\Program Files\KAVRO' HKLM
echo "screenshots: ok"
