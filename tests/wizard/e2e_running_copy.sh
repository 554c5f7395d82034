#!/usr/bin/env bash
# Installing into a folder that holds an unregistered copy of KAVRO whose
# program runs: the copy is closed before the package is written, as the
# previous version's removal closes it, and the installation succeeds.
# shellcheck source=../remove/e2e_lib.sh
source "$KAVRO_SOURCE/tests/remove/e2e_lib.sh"
# shellcheck source=wizard_lib.sh
source "$KAVRO_SOURCE/tests/wizard/wizard_lib.sh"
remove_init wizard-running-copy

FOLDER='C:\kavro-running\KAVRO'
mkdir -p "$(unix_path 'C:\kavro-running')"
install_product "$FOLDER" per-machine
# The copy stays; only its registration goes.
kreg delete "HKLM\\$UNINSTALL_KEY" >/dev/null
start_product "$FOLDER"

install_through_wizard "$FOLDER"
wait_pixels "the success page" running-copy 36,268=$TEXT_COLOUR
wait_exit "$PRODUCT_PID" 20
[ "$(reg_value "HKLM\\$UNINSTALL_KEY" InstallLocation)" = "$FOLDER" ] || fail "the installation is not registered"
key Escape
wait_exit "$SETUP_PID" 20
uninstall_silently "$FOLDER" HKLM
rmdir "$(unix_path 'C:\kavro-running')"
echo "wizard running copy: ok"
