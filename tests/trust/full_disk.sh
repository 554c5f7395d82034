#!/usr/bin/env bash
# A full disk during an installation through the wizard: drive T: of the
# prefix is a small tmpfs with room for the product's files but not for the
# uninstaller. The installation ends on the failure page and leaves nothing
# registered: no uninstall key, no Path entry, no run value, no shortcuts,
# and no partial uninstall.exe on the drive.
# Needs mount rights (root); without them the test is skipped (exit 77).
# shellcheck source=../remove/e2e_lib.sh
source "$KAVRO_SOURCE/tests/remove/e2e_lib.sh"
# shellcheck source=../wizard/wizard_lib.sh
source "$KAVRO_SOURCE/tests/wizard/wizard_lib.sh"
remove_init full-disk

# The product's files in whole pages, and 64 KiB more: the language file
# fits, the setup program (which carries the product) does not.
kib=$(python3 -c '
import sys, zipfile
pages = sum(-(-i.file_size // 4096) for i in zipfile.ZipFile(sys.argv[1]).infolist())
print(pages * 4 + 64)' "$KAVRO_BUILD/package/KavroPackage.zip")
installer_kib=$(( $(stat -c %s "$KAVRO_BUILD/KavroInstaller.exe") / 1024 ))
[ "$installer_kib" -gt 64 ] || fail "the setup program ($installer_kib KiB) would fit in the room left"
MOUNT="$KAVRO_BUILD/test-work/full-disk"
DRIVE="$WINEPREFIX/dosdevices/t:"
mkdir -p "$MOUNT"
mountpoint -q "$MOUNT" && umount "$MOUNT"
if ! mount -t tmpfs -o "size=${kib}k,mode=0755" kavro-full-disk "$MOUNT" 2>/dev/null; then
    echo "SKIP: cannot mount a tmpfs here (needs root)"
    exit 77
fi
full_disk_cleanup() {
    remove_cleanup "$?"
    rm -f "$DRIVE"
    umount "$MOUNT" 2>/dev/null || true
}
trap full_disk_cleanup EXIT
ln -sfn "$MOUNT" "$DRIVE"
note "drive T: holds ${kib} KiB; the setup program is ${installer_kib} KiB"

snapshot "$E2E_DIR/before"
install_through_wizard 'T:\KAVRO'
# The failure page: no launch box where the success page has one.
wait_failure_page full-disk
wait_pixels "the failure page after a full disk" full-disk "36,268=$GROUND"
[ -f "$MOUNT/KAVRO/kavro.exe" ] || fail "the product's files did not reach the drive: $(ls -R "$MOUNT")"
[ ! -e "$MOUNT/KAVRO/uninstall.exe" ] || fail "a partial uninstall.exe of $(stat -c %s "$MOUNT/KAVRO/uninstall.exe") bytes stayed"
key Return
wait_exit "$SETUP_PID" 20
[ "$EXIT_CODE" = "$EXIT_FAILED" ] || fail "exit code $EXIT_CODE after Finish on the failure page, expected 1603 ($EXIT_FAILED)"
snapshot "$E2E_DIR/after"
compare_state "$E2E_DIR/before" "$E2E_DIR/after"
echo "full_disk: ok"
