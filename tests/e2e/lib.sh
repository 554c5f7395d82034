#!/usr/bin/env bash
# shellcheck disable=SC2034  # the variables set here are read by the scripts that source this file
# Shared by the end-to-end scripts: the real KavroInstaller.exe under Wine,
# on the display and in the prefix that tools/run-tests prepared.
set -euo pipefail
# shellcheck source=../support/lane-env
source "${KAVRO_SOURCE:?}/tests/support/lane-env"
: "${WINEPREFIX:?}" "${DISPLAY:?}" "${KAVRO_BUILD:?}" "${KAVRO_SOURCE:?}"
# shellcheck source=../../tools/wine-env
source "$KAVRO_SOURCE/tools/wine-env"
kavro_wine_vars "$WINEPREFIX"

# The setup program's exit codes as Linux sees them: a Windows exit code
# modulo 256 (1602 cancelled, 1603 failed, 1618 another setup running).
EXIT_CANCELLED=$((1602 % 256))
EXIT_FAILED=$((1603 % 256))
EXIT_ALREADY_RUNNING=$((1618 % 256))
# expect_exit CODE WHAT COMMAND...: runs COMMAND, which must end with CODE.
expect_exit() {
    local expected=$1 what=$2 code=0
    shift 2
    "$@" || code=$?
    [ "$code" = "$expected" ] || fail "$what ended with $code, expected $expected"
}

E2E_ROOT="$WINEPREFIX/drive_c/kavro-e2e"
E2E_WROOT='C:\kavro-e2e'
E2E_PIDS=()

# The script's own stderr, kept: a failure inside a polled or captured
# helper (wait_for silences its command) still reaches the log.
exec {E2E_LOG}>&2
fail() { echo "FAIL: $*" >&"$E2E_LOG"; exit 1; }
# A command that ends the script through set -e says which it was.
set -E
trap 'echo "FAIL: line $LINENO: \"$BASH_COMMAND\" ended with $?" >&2' ERR
note() { echo "-- $*"; }

# wait_for SECONDS DESCRIPTION COMMAND...: polls COMMAND until it succeeds.
# The bound only decides when a failure is reported, never what passes: on a
# loaded machine one Wine process may take seconds to start, so no wait gives
# up before a minute.
wait_for() {
    local limit=$1 what=$2; shift 2
    [ "$limit" -ge 60 ] || limit=60
    local deadline=$(( $(date +%s%N) + limit * 1000000000 ))
    until "$@" >/dev/null 2>&1; do
        if [ "$(date +%s%N)" -ge "$deadline" ]; then
            # What the caller wants said of the state that was not reached.
            [ -z "${E2E_ON_TIMEOUT:-}" ] || "$E2E_ON_TIMEOUT" >&"$E2E_LOG" 2>&1 || true
            fail "timed out after ${limit}s waiting for: $what"
        fi
        sleep 0.05
    done
}

# e2e_init NAME: a clean folder C:\kavro-e2e\NAME holding a copy of the setup
# program, and the test-support programs in C:\kavro-e2e\support.
e2e_init() {
    E2E_NAME=$1
    E2E_DIR="$E2E_ROOT/$E2E_NAME"
    E2E_WDIR="$E2E_WROOT\\$E2E_NAME"
    rm -rf "$E2E_DIR"
    mkdir -p "$E2E_DIR" "$E2E_ROOT/support"
    cp "$KAVRO_BUILD/KavroInstaller.exe" "$E2E_DIR/"
    cp "$KAVRO_BUILD"/support/*.exe "$KAVRO_BUILD/tests/remove/remove_probe.exe" "$E2E_ROOT/support/"
    E2E_EXE="$E2E_WDIR\\KavroInstaller.exe"
    trap e2e_cleanup EXIT
    wine_facts
    reset_state
}

MACHINE_ENV='HKLM\SYSTEM\CurrentControlSet\Control\Session Manager\Environment'
RUN_KEY='Software\Microsoft\Windows\CurrentVersion\Run'
# The user's desktop: a real folder of the prefix (tools/wine-prefix).
USER_DESKTOP="$WINEPREFIX/drive_c/users/$(id -un)/Desktop"
STAND_IN_KEY='HKCU\Software\KavroTestSupport\ShellZip'

# Takes away whatever an earlier script, failed or not, may have left of the
# product: each script starts from this state (a registration left behind
# would show the next script's wizard the Previous version page), with the
# extraction stand-in at its full speed. A cleanup script still at work
# would delete what this one installs: it is waited for first.
reset_state() {
    wait_for 60 "an earlier cleanup script to end" no_cleanup_pending
    local user c
    user=$(id -un)
    c="$WINEPREFIX/drive_c"
    rm -rf "$c/Program Files/KAVRO" "$c/users/$user/AppData/Local/Programs/KAVRO" \
           "$c/users/$user/AppData/Roaming/KAVRO" "$c/users/$user/AppData/Local/KAVRO" \
           "$c/ProgramData/Microsoft/Windows/Start Menu/Programs/KAVRO.lnk" "$c/users/Public/Desktop/KAVRO.lnk" \
           "$c/users/$user/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/KAVRO.lnk" "$USER_DESKTOP/KAVRO.lnk" \
           "${E2E_USER_TEMP:?}"/kavro-*
    local key
    for key in "HKLM\\$UNINSTALL_KEY" "HKCU\\$UNINSTALL_KEY"; do kreg delete "$key"; done
    for key in "HKLM\\$RUN_KEY" "HKCU\\$RUN_KEY"; do kreg delete "$key" KAVRO; done
    local path
    path=$(reg_value "$MACHINE_ENV" PATH)
    case "$path" in
        *KAVRO*) kreg add "$MACHINE_ENV" PATH REG_EXPAND_SZ "$(tr ';' '\n' <<<"$path" | grep -v KAVRO | paste -sd';')" ;;
    esac
    kreg delete 'HKCU\Environment' Path
    kreg delete "$STAND_IN_KEY"
}

# Ends what this script started, by its Unix pid.
stop_started() {
    local pid
    for pid in "${E2E_PIDS[@]}"; do kill "$pid" 2>/dev/null || true; done
    # Until they are gone they hold the one-setup guard, which would turn the
    # next script's setup away.
    for pid in "${E2E_PIDS[@]}"; do
        local deadline=$(( $(date +%s) + 20 ))
        while kill -0 "$pid" 2>/dev/null && [ "$(date +%s)" -lt "$deadline" ]; do sleep 0.05; done
    done
}
e2e_cleanup() {
    stop_started
    # A window left behind by a failed script would confuse the next one.
    winquery close KavroInstallerWnd >/dev/null 2>&1 || true
    if has_title "Cancel installation"; then keys_to "title:Cancel installation" Return || true; fi
}

# support_tool PROGRAM ARGS...: runs one of the test-support programs of
# C:\kavro-e2e\support. None of them ends with 1 itself (kavro_keys,
# kavro_reg, kavro_winquery, kavro_inspect, remove_probe: their "no" is 3),
# yet under load Wine now and then ends one so, with no output: a program it
# failed to start, whose "no process" or "no window" would otherwise read as
# an answer.
# It is then started once more, saying so, with Wine's own errors shown to
# say why next time: every call reads, or writes what is already there, and
# a key that went in twice would fail the checks that follow.
support_tool() {
    local program=$1 status=0
    shift
    WINEDEBUG=fixme-all wine "$E2E_WROOT\\support\\$program" "$@" || status=$?
    if [ "$status" = 1 ]; then
        echo "support_tool: Wine ended $program $* with exit code 1; started once more" >&2
        status=0
        WINEDEBUG=fixme-all wine "$E2E_WROOT\\support\\$program" "$@" || status=$?
    fi
    return "$status"
}
# The registry, one quick process per call (Wine's reg.exe takes a second).
kreg() { support_tool kavro_reg.exe "$@" | tr -d '\r'; }
# kavro_reg's own exit code for a missing key or value. Any other failure,
# Wine's own exit 1 among them, is no answer and ends the script.
KREG_MISSING=4
# reg_key_exists KEY: true when the key exists, false when it is missing.
reg_key_exists() {
    local out status=0
    out=$(kreg exists "$1" 2>&1) || status=$?
    [ "$status" = 0 ] && return 0
    [ "$status" = "$KREG_MISSING" ] && return 1
    fail "could not look for $1 (exit $status): $out"
}
# reg_read KEY NAME: the value as kavro_reg shows it into REG_LINE; false
# when it is missing. An exit 0 without the value's line is no answer either.
reg_read() {
    local out status=0 line
    out=$(kreg query "$1" "$2" 2>&1) || status=$?
    [ "$status" = "$KREG_MISSING" ] && return 1
    if [ "$status" = 0 ]; then
        while IFS= read -r line; do
            if [[ $line == "    $2    REG_"* ]]; then REG_LINE=$line; return 0; fi
        done <<<"$out"
    fi
    fail "could not read $1 $2 (exit $status): $out"
}
# reg_value KEY NAME: the data of a registry value, or nothing when it is missing.
reg_value() {
    reg_read "$1" "$2" || return 0
    local rest=${REG_LINE#"    $2    "}
    printf '%s\n' "${rest#*    }"
}
UNINSTALL_KEY='Software\Microsoft\Windows\CurrentVersion\Uninstall\KAVRO'
# wine_facts: what the prefix's Wine does that tests rely on, asked of it
# once per prefix and Wine version and kept beside the prefix:
#   WTEMP, TEMP_DIR  the user's temporary folder as the setup program finds
#                    it (GetTempPathW), Windows and Unix path: Wine 8 has
#                    C:\users\USER\Temp, Wine 10 C:\users\USER\AppData\Local\Temp
#                    (as Windows);
#   START_TOKEN      the token of a program started from Linux: "full"
#                    under Wine 8, "limited" under Wine 10 (as Windows starts
#                    an administrator's program without elevation);
#   RUNAS_ELEVATED   1 where the "runas" relaunch elevates (Wine 10), else 0.
# Sets E2E_USER_TEMP (TEMP_DIR) too. e2e_init calls it.
wine_facts() {
    local version kept answer token
    version=$(wine --version 2>/dev/null)
    kept="$WINEPREFIX/kavro-wine-facts-${version//[^A-Za-z0-9.~-]/_}"
    if [ ! -s "$kept" ]; then
        answer=$(winquery temp) || fail "could not ask Wine for the temporary folder"
        [[ $answer == [Cc]:\\* ]] || fail "Wine's temporary folder is '$answer', not a folder of drive C:"
        token=$(winquery token) || fail "could not ask Wine for the token it starts a program with"
        printf '%s\n%s\n' "$answer" "$token" >"$kept.$$" && mv "$kept.$$" "$kept"
    fi
    { read -r WTEMP; read -r START_TOKEN; } <"$kept"
    TEMP_DIR=$(unix_path "$WTEMP")
    E2E_USER_TEMP=$TEMP_DIR
    # What the elevated relaunch ("runas") of a limited copy gives: Wine 10
    # elevates it, as Windows does once the prompt is answered (Wine shows
    # none); Wine 8 keeps the caller's limited token. The Wine that starts a
    # program with the limited token is the one that elevates.
    RUNAS_ELEVATED=0
    [ "$START_TOKEN" != limited ] || RUNAS_ELEVATED=1
    # The command that starts a program with the full token (as_admin).
    AS_ADMIN=(wine)
    [ "$START_TOKEN" = full ] || AS_ADMIN+=("$E2E_WROOT\\support\\kavro_lowlaunch.exe" --full)
}
folder_gone() { [ ! -e "$1" ]; }
# Unix path of a Windows path in the prefix (drive C: directly, since
# winepath is another slow Wine start; other drives through it).
unix_path() {
    case "$1" in
        [Cc]:\\*|[Cc]:) local rest=${1:2}; printf '%s\n' "$WINEPREFIX/drive_c${rest//\\//}" ;;
        *) winepath -u "$1" 2>/dev/null ;;
    esac
}
# The uninstallers' cleanup scripts, one a line: each in a private folder of
# its uninstaller's (kavro-*) in the user's temporary folder.
cleanup_scripts() { compgen -G "$E2E_USER_TEMP/kavro-*/kavro_cleanup.bat" || true; }
no_cleanup_script() { [ -z "$(cleanup_scripts)" ]; }

winquery() { support_tool kavro_winquery.exe "$@" | tr -d '\r'; }
# keys_to TARGET KEY... | TARGET --type TEXT: keys for a window (class:NAME,
# title:TEXT or hwnd:HEX) once it is the active window; see kavro_keys.
keys_to() { support_tool kavro_keys.exe "$@"; }
# lowlaunch PROGRAM ARGS...: PROGRAM with the limited token, fulllaunch with
# the full one, whichever Wine starts a program with (kavro_lowlaunch); each
# waits for it and ends with its code.
lowlaunch() { wine "$E2E_WROOT\\support\\kavro_lowlaunch.exe" "$@"; }
fulllaunch() { wine "$E2E_WROOT\\support\\kavro_lowlaunch.exe" --full "$@"; }
probe() { support_tool remove_probe.exe "$@" | tr -d '\r'; }

# An uninstall's cleanup script is done only once its process has ended: its
# cmd.exe holds the marker a setup waits for, and outlives the script's file.
no_cleanup_pending() { probe cleanup >/dev/null; }
# wait_script_ended: the cleanup script has deleted itself and its process
# has ended, so the next uninstall's script (the same file) is its own.
wait_script_ended() {
    wait_for 60 "the cleanup script to delete itself" no_cleanup_script
    wait_for 60 "the cleanup script's process to end" no_cleanup_pending
}

# as_admin PROGRAM ARGS...: PROGRAM with the full token, as an administrator's
# elevated prompt or deployment tool starts it: no relaunch, and its own exit
# code. Wine 8 starts it so by itself; under Wine 10 the launcher does.
as_admin() { "${AS_ADMIN[@]}" "$@"; }

# start_setup ARGS...: starts the setup program with the full token in the
# background; its pid (the wine process, whose exit code is the program's)
# goes to SETUP_PID.
start_setup() {
    # A plain command: its pid is wine's own, and its exit code is wait_exit's
    # to read, not the ERR trap's.
    "${AS_ADMIN[@]}" "$E2E_EXE" "$@" &
    SETUP_PID=$!
    E2E_PIDS+=("$SETUP_PID")
}

# wait_exit PID SECONDS: waits for a background process and sets EXIT_CODE.
wait_exit() {
    local pid=$1 limit=$2
    wait_for "$limit" "process $pid to end" bash -c "! kill -0 $pid"
    # Through ||: a code other than 0 is what is waited for here, and the
    # ERR trap would print it as a failure.
    EXIT_CODE=0
    wait "$pid" || EXIT_CODE=$?
}

# A top-level window of the given exact title (message boxes included).
has_title() { xdotool search --name "^$1\$" >/dev/null 2>&1; }

# close_wizard_confirmed PID: closes the wizard the way a user does on any page
# but Finished and Installing, answering Yes to the cancel confirmation.
close_wizard_confirmed() {
    winquery close KavroInstallerWnd
    wait_for 20 "the cancel confirmation" has_title "Cancel installation"
    keys_to "title:Cancel installation" Return
    wait_exit "$1" 20
}

window_visible() { winquery find KavroInstallerWnd | awk '{exit !($7 == 1)}'; }
wait_window() { wait_for "${1:-30}" "the wizard window" window_visible; }
# no_window_of CLASS: true only when the look ran and found none (its "no"
# is 3): a look Wine failed to start twice is no answer.
no_window_of() {
    local status=0
    winquery find "$1" >/dev/null 2>&1 || status=$?
    [ "$status" = 3 ]
}
no_window() { no_window_of KavroInstallerWnd; }
# none_running NAME: true only when the probe ran and found no process whose
# program file is NAME.
none_running() {
    local pids
    pids=$(probe pids "$1") || return 1
    [ -z "$pids" ]
}

# pixel X Y: the colour at screen coordinates as #RRGGBB.
pixel() {
    import -window root -crop "1x1+$1+$2" -depth 8 txt:- 2>/dev/null | sed -n 's/.*\(#[0-9A-Fa-f]\{6\}\).*/\1/p' | head -n1
}
