#!/usr/bin/env bash
# shellcheck disable=SC2034  # the variables set here are read by the scripts that source this file
# Shared by the wizard's end-to-end scripts: the harness of tests/e2e plus
# the inspector (kavro_inspect), screenshots and pixel checks in the
# window's client coordinates.
# shellcheck source=../e2e/lib.sh
source "$KAVRO_SOURCE/tests/e2e/lib.sh"
WIZARD_TESTS="$KAVRO_SOURCE/tests/wizard"
# One folder per lane: scripts of two lanes run at once and may name a
# screenshot alike.
SHOTS="$KAVRO_BUILD/test-work/shots${KAVRO_LANE:+-lane$KAVRO_LANE}"
mkdir -p "$SHOTS"

inspect() { support_tool kavro_inspect.exe "$@" | tr -d '\r'; }

# snap: the inspector's report into $STATE (one call, then read fields from it).
snap() { STATE=$(inspect) || STATE=""; }
child_field() {  # ID N: the Nth field after "child" (3 visible, 4 enabled, 9 text)
    printf '%s\n' "$STATE" | awk -F'\t' -v id="$1" -v f="$2" '$1 == "child" && $3 == id { print $(f + 1); exit }'
}
caption() { child_field "$1" 9; }
visible() { child_field "$1" 3; }
enabled() { child_field "$1" 4; }
focus() { printf '%s\n' "$STATE" | awk -F'\t' '$1 == "focus" { print $2 }'; }
dialog() { printf '%s\n' "$STATE" | awk -F'\t' '$1 == "dialog" { print $2 "|" $3; exit }'; }
window_origin() {
    read -r WX WY < <(printf '%s\n' "$STATE" | awk -F'\t' '$1 == "window" { print $3, $4 }')
}

# expect_state DESCRIPTION TEST-EXPRESSION: fails with the report when false.
expect() {
    local what=$1; shift
    if ! "$@"; then
        printf '%s\n' "$STATE" >&2
        fail "$what"
    fi
}
eq() { [ "$1" = "$2" ] || { echo "  got '$1', expected '$2'" >&2; return 1; }; }

next_caption_is() { snap; [ "$(caption 1001)" = "$1" ]; }
wait_next() { wait_for "${2:-15}" "Next to read '$1'" next_caption_is "$1"; }
dialog_is() { snap; [ "$(dialog)" != "" ] && [[ "$(dialog)" == "$1"* ]]; }
wait_dialog() { wait_for 10 "a dialog '$1'" dialog_is "$1"; }
no_dialog() { snap; [ -z "$(dialog)" ]; }
focus_is() { snap; [ "$(focus)" = "$1" ]; }

# key KEYS...: keys for the wizard, or for the box it shows in front of it.
key() { keys_to class:KavroInstallerWnd "$@"; }

# shot NAME: a screenshot of the window's client area into $SHOTS/NAME.png.
shot() {
    snap
    window_origin
    import -window root -crop "800x552+$WX+$WY" +repage "$SHOTS/$1.png"
    SHOT="$SHOTS/$1.png"
}
# pixels_are NAME X,Y=#RRGGBB...: one screenshot, every point checked.
pixels_are() {
    local name=$1; shift
    shot "$name"
    local points=() wants=() p
    for p in "$@"; do points+=("${p%=*}"); wants+=("${p#*=}"); done
    local got i=0 bad=""
    while read -r got; do
        [ "$got" = "${wants[$i]}" ] || bad+=" ${points[$i]}:$got(want ${wants[$i]})"
        i=$((i + 1))
    done < <(/usr/bin/python3 "$WIZARD_TESTS/pixels.py" "$SHOT" "${points[@]}")
    [ -z "$bad" ] || { echo "  pixels of $name:$bad" >&2; return 1; }
}
expect_pixels() { local what=$1; shift; pixels_are "$@" || fail "$what"; }
# wait_pixels WHAT NAME POINTS...: waits (bounded) for a repaint to show them.
wait_pixels() { local what=$1; shift; wait_for 10 "$what" pixels_are "$@"; pixels_are "$@" || fail "$what"; }
crops_same() { /usr/bin/python3 "$WIZARD_TESTS/pixels.py" same "$@"; }
crops_differ() { /usr/bin/python3 "$WIZARD_TESTS/pixels.py" differ "$@"; }

# Client coordinates to the screen, for xdotool.
click_at() { window_origin; xdotool mousemove $((WX + $1)) $((WY + $2)) click 1; }
move_to() { window_origin; xdotool mousemove $((WX + $1)) $((WY + $2)); }

# The registry value the extraction stand-in reads (HKCU).
set_extract_delay() {
    kreg add "$STAND_IN_KEY" ExtractDelayMs REG_DWORD "$1"
}
# hold_extraction: the stand-in's next extractions stop after their first
# top-level entry until release_extraction; end_extraction_hold lets every
# later one run through. The Installing page then stays for as long as the
# checks on it take, however loaded the machine.
hold_extraction() {
    rm -f "$E2E_DIR/extraction.release"
    kreg add "$STAND_IN_KEY" ExtractHoldFile REG_SZ "$E2E_WDIR\\extraction.release"
}
release_extraction() { : >"$E2E_DIR/extraction.release"; }
end_extraction_hold() {
    release_extraction
    kreg delete "$STAND_IN_KEY" ExtractHoldFile
}

# open_options_page: a new wizard (English, no installed copy) walked by
# keys from the Language page to the Options page.
open_options_page() {
    start_setup
    wait_window 30
    wait_next "Next  ›"
    key Return; wait_next "Next  ›"
    key Return; wait_next "Accept  ›"
    key Return; wait_next "Install"
}

# close_wizard: asks the window to close and answers a confirmation with Yes.
closed_or_confirmed() {
    no_window && return 0
    snap
    if [[ "$(dialog)" == "Cancel installation"* || "$(dialog)" == "Anuluj instalację"* ]]; then key Return; fi
    return 1
}
close_wizard() {
    inspect close >/dev/null 2>&1 || return 0
    wait_for 30 "the wizard to close" closed_or_confirmed
}

# type_folder TEXT: replaces the folder field's text by keys (the field has
# the focus) and waits until the field holds it: a loaded machine may still
# be delivering the keys when they have been sent.
field_holds() { snap; [ "$(caption 1004)" = "$1" ]; }
type_folder() {
    key End shift+Home BackSpace
    key --type "$1"
    wait_for 30 "the folder field to hold '$1'" field_holds "$1"
}

# install_through_wizard TARGET: starts the setup program and walks it from the
# Language page to Install with TARGET in the folder field; returns once the
# Finished page is shown (SETUP_PID is the program's).
install_through_wizard() {
    open_options_page
    key Tab; wait_for 10 "the folder edit to take the focus" focus_is 1004
    type_folder "$1"
    key Return
    wait_next "Finish" 60
}

# The wizard's colours.
GROUND='#121315'; ACCENT='#00ADEE'; ACCENT_DISABLED='#144A5C'; RULE='#383A40'; FOOTER_LINE='#26272B'
FIELD='#26272B'; TEXT_COLOUR='#F2F1ED'; PROGRESS='#FF0A78'; TRACK='#323439'
RING='#01A0DD'  # #00ADEE at alpha EB over the ground
FAILURE='#F04438'

# wait_failure_page NAME: waits until a screenshot shows the failure page's
# heading, in a colour no other page draws, so that the checks on the page
# that follow cannot be made on the Installing page's last frame.
failure_heading_drawn() { shot "$1"; /usr/bin/python3 "$WIZARD_TESTS/pixels.py" has "$SHOT" 30 142 500 40 "$FAILURE"; }
wait_failure_page() { wait_for 30 "the failure page's heading" failure_heading_drawn "$1"; }

# Cleanup after every script, also a failed one: the processes it started,
# then any wizard still open (a modal box would keep it from closing).
e2e_cleanup() {
    stop_started
    inspect kill >/dev/null 2>&1 || true
    wine "$E2E_WROOT\\support\\kavro_winquery.exe" close KavroProductWnd >/dev/null 2>&1 || true
}


# uninstall_silently FOLDER HIVE: the installation's own uninstaller, then a
# wait until its cleanup script has removed the folder and the key and then
# itself, and its process has ended, so that the next uninstall's script
# (the same file) is not taken by this one and the next script finds a
# clean prefix.
uninstalled() { [ ! -e "$1" ] && ! reg_key_exists "$2\\$UNINSTALL_KEY"; }
uninstall_silently() {
    local folder=$1 hive=$2
    expect_exit 0 "the silent uninstall of $folder" as_admin "$folder\\uninstall.exe" --uninstall --silent
    local dir
    dir=$(unix_path "$folder")
    wait_for 60 "the cleanup script to remove $folder and the uninstall key" \
        uninstalled "$dir" "$hive"
    wait_script_ended
}
