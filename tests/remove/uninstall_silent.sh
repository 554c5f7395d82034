#!/usr/bin/env bash
# A per-machine installation made by the install worker, then
# `uninstall.exe --uninstall --silent` for real while the product runs: no
# message, the product is closed, and once the uninstaller has ended the
# folder and both uninstall keys are gone. The prefix is then as before the
# installation, apart from the product's data, which only --removedata takes.
source "$(dirname "$0")/e2e_lib.sh"
remove_init uninstall-silent

FOLDER='C:\Program Files\KAVRO'
UFOLDER=$(unix_path "$FOLDER")
snapshot "$E2E_DIR/before"

for removedata in no yes; do
    install_product "$FOLDER" per-machine
    snapshot "$E2E_DIR/installed"
    grep -qF "InstallLocation    REG_SZ    $FOLDER" "$E2E_DIR/installed" || fail "no uninstall key after the installation"
    start_product "$FOLDER"

    args=(--uninstall --silent)
    [ "$removedata" = yes ] && args+=(--removedata)
    started=$(date +%s%N)
    start_uninstaller "$FOLDER\\uninstall.exe" "${args[@]}"
    # Silent: no box ever opens, so the uninstaller ends on its own.
    wait_exit "$UNINSTALLER_PID" 20
    [ "$EXIT_CODE" = 0 ] || fail "uninstaller exit code $EXIT_CODE"
    ended=$(ms_since "$started")
    wait_exit "$PRODUCT_PID" 5
    [ "$EXIT_CODE" = 0 ] || fail "product exit code $EXIT_CODE (closed by WM_CLOSE gives 0)"
    wait_removed "$UFOLDER"
    note "--removedata=$removedata: uninstaller ended after ${ended} ms, folder gone after $(ms_since "$started") ms"

    snapshot "$E2E_DIR/after"
    if [ "$removedata" = yes ]; then
        compare_state "$E2E_DIR/before" "$E2E_DIR/after"
    else
        # The product's data stays without --removedata, and nothing else.
        compare_state "$E2E_DIR/before" "$E2E_DIR/after" \
            "^> file \./users/[^/]+/AppData/(Roaming|Local)/KAVRO(/(settings\.ini|cache\.bin))?$"
        grep -q "AppData/Roaming/KAVRO/settings.ini" "$E2E_DIR/after" || fail "roaming data was not kept"
        grep -q "AppData/Local/KAVRO/cache.bin" "$E2E_DIR/after" || fail "local data was not kept"
    fi
done
# Deleted for good, not moved to the Recycle Bin.
[ -z "$(find "$HOME/.local/share/Trash" -type f 2>/dev/null)" ] || fail "something went to the Recycle Bin"
echo "uninstall_silent: ok"
