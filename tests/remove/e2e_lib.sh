#!/usr/bin/env bash
# Shared by the uninstaller's end-to-end scripts: real installations made by
# the install worker, the uninstaller run from them, and a record of what an
# installation leaves in the prefix.
# shellcheck source=../e2e/lib.sh
source "$KAVRO_SOURCE/tests/e2e/lib.sh"

REMOVE_WIN_PIDS=()
# remove_init NAME: e2e_init (from a prefix without any trace of the
# product) plus this folder's support programs.
remove_init() {
    e2e_init "$1"
    cp "$KAVRO_BUILD/tests/remove/remove_install_driver.exe" "$E2E_ROOT/support/"
    trap remove_cleanup EXIT
}

# remove_cleanup [STATUS]: the script's exit status, when a trap ran
# something before.
remove_cleanup() {
    local status=${1:-$?}
    e2e_cleanup
    # An uninstaller or setup this script saw whose box a failed script left
    # open would block the next script. A passing script waited for each of
    # them, and Wine hands a freed pid to the next process: only on failure,
    # and only while the pid is still one of ours.
    [ "$status" != 0 ] || return 0
    local pid
    for pid in "${REMOVE_WIN_PIDS[@]}"; do
        probe kill "$pid" uninstall.exe >/dev/null 2>&1 || probe kill "$pid" KavroInstaller.exe >/dev/null 2>&1 || true
    done
}

# install_product WINFOLDER per-machine|per-user: a real installation, every
# option on. The worker copies the program that runs it to uninstall.exe; the
# setup program takes that place, as after an installation by the wizard.
install_product() {
    local folder=$1 kind=$2
    as_admin "$E2E_WROOT\\support\\remove_install_driver.exe" "$folder" "$kind" >/dev/null || fail "install into $folder"
    cp "$KAVRO_BUILD/KavroInstaller.exe" "$(unix_path "$folder")/uninstall.exe"
}

# start_product WINFOLDER: runs the installed product (it writes its data
# folders) and waits for its window; its pid goes to PRODUCT_PID.
start_product() {
    wine "$1\\kavro.exe" &
    PRODUCT_PID=$!
    E2E_PIDS+=("$PRODUCT_PID")
    wait_for 20 "the product's window" xdotool search --name '^KAVRO$'
}

# start_uninstaller WINPATH ARGS...: in the background; pid in UNINSTALLER_PID.
start_uninstaller() {
    "${AS_ADMIN[@]}" "$@" &
    UNINSTALLER_PID=$!
    E2E_PIDS+=("$UNINSTALLER_PID")
}

box_open() { probe box >/dev/null; }
# The current user's data question of a per-user installation.
USER_DATA_QUESTION='Also remove KAVRO application data and settings?\n\nThis deletes AppData\Roaming\KAVRO and AppData\Local\KAVRO and cannot be undone.'
# uninstall_answering FOLDER KEYS...: starts FOLDER's uninstaller, answers
# Yes to its confirmation and KEYS to the data question (Return for its
# default No, Tab Return for Yes); the final box is the caller's to expect.
uninstall_answering() {
    local folder=$1
    shift
    start_uninstaller "$folder\\uninstall.exe" --uninstall
    expect_box 'yes,no*' "Are you sure you want to uninstall KAVRO?\\n\\nThe files KAVRO installed will be removed from:\\n$folder"
    answer Tab Return
    expect_box 'yes,no*' "$USER_DATA_QUESTION"
    answer "$@"
}
# expect_box BUTTONS TEXT: waits for the uninstaller's message box and checks
# its buttons (default marked *) and text (line breaks written \n); the
# box's window and process ids go to BOX_WINDOW and BOX_PID.
expect_box() {
    local buttons=$1 text=$2 line shown_buttons shown_text
    wait_for 20 "a KAVRO Uninstall message box" box_open
    line=$(probe box)
    IFS=$'\t' read -r BOX_WINDOW BOX_PID shown_buttons shown_text <<<"$line"
    REMOVE_WIN_PIDS+=("$BOX_PID")
    [ "$shown_buttons" = "$buttons" ] || fail "buttons '$shown_buttons', expected '$buttons' ($shown_text)"
    [ "$shown_text" = "$text" ] || fail "message '$shown_text', expected '$text'"
}
# answer KEYS...: keys for the open box (Return answers its default button,
# Tab moves to the other one); waits until that box is gone.
answer() {
    keys_to "hwnd:$BOX_WINDOW" "$@"
    wait_for 30 "the message box to close" box_closed "$BOX_WINDOW"
}
# box_closed HWND: no box open (the probe's "no" is 3), or another one.
box_closed() {
    local line status=0
    line=$(probe box) || status=$?
    [ "$status" = 3 ] && return 0
    [ "$status" = 0 ] && [ "${line%%$'\t'*}" != "$1" ]
}

# wait_removed UNIXFOLDER: the cleanup script removes the folder, then
# itself, then its process ends.
wait_removed() {
    REMOVED_FOLDER=$1
    E2E_ON_TIMEOUT=report_left_behind wait_for 45 "the cleanup script to remove $1" folder_gone "$1"
    wait_script_ended
}
# What was left when the folder did not go: its files, the script, the
# uninstallers and scripts still running.
report_left_behind() {
    echo "left in $REMOVED_FOLDER:"
    ls -la "$REMOVED_FOLDER" || true
    if no_cleanup_script; then echo "no cleanup script is left"; else echo "cleanup scripts left: $(cleanup_scripts | tr '\n' ' ')"; fi
    if no_cleanup_pending; then echo "no cleanup pending"; else echo "a cleanup is pending"; fi
    echo "uninstall.exe processes: $(probe pids uninstall.exe | tr '\n' ' ')"
    echo "cmd.exe processes: $(probe pids cmd.exe | tr '\n' ' ')"
}

# snapshot FILE: what an installation touches, in a form diff can compare:
# the files of drive C: (the desktop among them), the uninstall keys of both
# hives, both Path values and both run values.
snapshot() {
    {
        (cd "$WINEPREFIX/drive_c" && find . \( -path ./windows -o -path "./${TEMP_DIR#"$WINEPREFIX/drive_c/"}" \
              -o -path ./kavro-e2e -o -path ./kavro-support \) -prune -o -print | sed 's/^/file /' | LC_ALL=C sort)
        local key
        for key in "HKLM\\$UNINSTALL_KEY" "HKCU\\$UNINSTALL_KEY"; do
            echo "key $key"
            snapshot_key "$key"
        done
        snapshot_value machine "$MACHINE_ENV" PATH
        snapshot_value user 'HKCU\Environment' Path
        snapshot_value run-machine "HKLM\\$RUN_KEY" KAVRO
        snapshot_value run-user "HKCU\\$RUN_KEY" KAVRO
    } > "$1"
}
# snapshot_key KEY: its values, sorted, or nothing when the key is missing;
# a key that could not be read is no state to compare.
snapshot_key() {
    local listed status=0
    listed=$(kreg list "$1" 2>"$E2E_DIR/kreg-list.err") || status=$?
    [ "$status" = "$KREG_MISSING" ] && return 0
    [ "$status" = 0 ] || fail "could not list $1 (exit $status): $listed $(cat "$E2E_DIR/kreg-list.err")"
    LC_ALL=C sort <<<"$listed"
}
# snapshot_value LABEL KEY NAME: a value as kreg shows it, or nothing when it
# is missing (reg_read ends the script on a value it could not read).
snapshot_value() {
    local shown=""
    if reg_read "$2" "$3"; then shown=$REG_LINE; fi
    echo "$1 $shown"
}

# compare_state BEFORE AFTER EXCEPTIONS...: fails unless AFTER equals BEFORE
# apart from the diff lines matching one of the EXCEPTIONS (extended regular
# expressions, each naming what is left on purpose).
compare_state() {
    local before=$1 after=$2; shift 2
    local changes
    changes=$(diff "$before" "$after" | grep '^[<>]' || true)
    local pattern
    for pattern in "$@"; do
        changes=$(grep -Ev -- "$pattern" <<<"$changes" || true)
    done
    [ -z "$changes" ] && return
    # A machine Path that went missing is the worst of these: say what the
    # key around it holds now, for the one who reads the log.
    if grep -q '^> machine $' <<<"$changes"; then
        echo "the machine environment key now:" >&2
        kreg list "$MACHINE_ENV" >&2 || echo "(unreadable: exit $?)" >&2
    fi
    fail "the prefix differs from before the installation:"$'\n'"$changes"
}

ms_since() { echo $(( ($(date +%s%N) - $1) / 1000000 )); }
