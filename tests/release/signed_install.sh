#!/usr/bin/env bash
# The signed setup program under Wine: it starts and installs, the installed
# uninstall.exe is the same file and verifies, so do the installed programs;
# then the installation's own uninstaller removes it.
# shellcheck source=../wizard/wizard_lib.sh
source "$KAVRO_SOURCE/tests/wizard/wizard_lib.sh"
source "$(dirname "$0")/signing_lib.sh"
e2e_init release-signed
cp "$SIGNED_BUILD/KavroInstaller.exe" "$E2E_DIR/KavroInstaller.exe"
verifies "$E2E_DIR/KavroInstaller.exe" || fail "the signed setup program does not verify (release_signing makes it)"
TARGET="$E2E_WDIR\\Signed KAVRO"

note "install through the wizard"
install_through_wizard "$TARGET"
dir=$(unix_path "$TARGET")
[ -f "$dir/kavro.exe" ] || fail "the signed setup program did not install kavro.exe"
[ "$(reg_value "HKLM\\$UNINSTALL_KEY" InstallLocation)" = "$TARGET" ] || fail "no uninstall key for $TARGET"
close_wizard
# Until its process has ended it holds the setup guard the uninstaller takes.
wait_exit "$SETUP_PID" 20
[ "$EXIT_CODE" = 0 ] || fail "the wizard ended with $EXIT_CODE"

note "the installed files"
cmp "$E2E_DIR/KavroInstaller.exe" "$dir/uninstall.exe" || fail "uninstall.exe is not the signed setup program"
for exe in uninstall.exe kavro.exe bin/kavro-helper.exe; do
    verifies "$dir/$exe" || fail "the installed $exe does not verify: $(cat "$dir/$exe.verify.log")"
    rm -f "$dir/$exe.verify.log"
done

note "uninstall"
uninstall_silently "$TARGET" HKLM
echo "signed install: ok"
