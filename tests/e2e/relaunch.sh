#!/usr/bin/env bash
# Started without elevation, the setup program relaunches itself once with
# "--elevated" (plus "--upgrade" in upgrade mode) and ends with 0. Under Wine
# 10 the relaunch elevates, as on Windows; under Wine 8 the relaunched copy
# keeps the caller's limited token (and would install per user).
source "$(dirname "$0")/lib.sh"
e2e_init relaunch

for args in "" "--upgrade --silent"; do
    set +e
    # shellcheck disable=SC2086
    lowlaunch "$E2E_EXE" $args
    code=$?
    set -e
    [ "$code" = 0 ] || fail "first instance ($args) exit code $code"
    wait_window 30
    read -r _ pid _ < <(winquery find KavroInstallerWnd)
    IFS=$'\t' read -r elevated cmdline < <(winquery proc "$pid")
    note "relaunched ($args): elevated=$elevated cmdline=$cmdline"
    [ "$elevated" = "$RUNAS_ELEVATED" ] || fail "relaunched copy's elevation is $elevated, expected $RUNAS_ELEVATED"
    expected="--elevated"
    [ -n "$args" ] && expected="--elevated --upgrade"
    case "$cmdline" in
        *" $expected") ;;
        *) fail "relaunch parameters: '$cmdline', expected to end in '$expected'" ;;
    esac
    winquery close KavroInstallerWnd
    wait_for 20 "the cancel confirmation" has_title "Cancel installation"
    keys_to "title:Cancel installation" Return
    wait_for 20 "the relaunched window to close" no_window
done
echo "relaunch: ok"
