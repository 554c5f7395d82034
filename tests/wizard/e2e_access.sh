#!/usr/bin/env bash
# What a screen reader gets, through Active Accessibility from another
# process: every page's tree in English and in Polish against the tables in
# access_tables/, a box toggled through its default action (tree, pixels,
# event and what is installed), focus events in the tab order, the reorder
# events of a page and a language, hit tests and accFocus.
source "$(dirname "$0")/wizard_lib.sh"
e2e_init wizard-access
PF='C:\Program Files\KAVRO'
COMMON_PROGRAMS="$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs"
TABLES="$WIZARD_TESTS/access_tables"

access() { wine "$E2E_WROOT\\support\\kavro_access.exe" "$@" | tr -d '\r'; }

# expect_tree LANG PAGE: the probe's table equals the section "# PAGE" of
# access_tables/LANG.txt.
section() { awk -v want="# $2" '$0 == want { on = 1; next } /^# / { on = 0 } on' "$TABLES/$1.txt"; }
tree_is() { [ "$(access tree)" = "$(section "$1" "$2")" ]; }
expect_tree() {
    local lang=$1 page=$2
    [ -n "$(section "$lang" "$page")" ] || fail "no table for $lang $page"
    if ! wait_for_quietly 60 tree_is "$lang" "$page"; then
        diff <(section "$lang" "$page") <(access tree) >&2 || true
        fail "the $lang $page page's accessibility tree differs from its table (< table, > probe)"
    fi
}
# A tree read while the page is still settling (focus, repaint) is read again.
wait_for_quietly() {
    local limit=$1; shift
    local deadline=$(( $(date +%s%N) + limit * 1000000000 ))
    until "$@" >/dev/null 2>&1; do
        [ "$(date +%s%N)" -lt "$deadline" ] || return 1
        sleep 0.1
    done
}
state_of() { access tree | awk -F'\t' -v n="$1" '$2 == n { print $3; exit }'; }
state_is() { [ "$(state_of "$1")" = "$2" ]; }

# Each installation stays on its Installing page until its tree is read.
hold_extraction
trap 'end_extraction_hold >/dev/null 2>&1 || true; e2e_cleanup' EXIT

note "English: every page of an installation"
start_setup
wait_window 30
wait_next "Next  ›"
expect_tree en Language
key Return; wait_next "Next  ›"
expect_tree en Welcome
key Return; wait_next "Accept  ›"
expect_tree en License
key Return; wait_next "Install"
expect_tree en Options

note "Hit tests and accFocus agree with the pointer zones and the focus target"
expect "hit on the Start-menu row's label" eq "$(access hit 300 270)" "$(printf 'check\tAdd a Start Menu entry')"
expect "hit beside the row, past its zone" eq "$(access hit 365 270)" "$(printf 'client\tKAVRO Installer')"
expect "hit on Browse" eq "$(access hit 700 170)" "$(printf 'button\tBrowse…')"
expect "hit on Close" eq "$(access hit 790 10)" "$(printf 'button\tClose')"
expect "hit in the folder edit" eq "$(access hit 100 172)" "$(printf 'edit\tInstallation folder:')"
expect "accFocus on Install" eq "$(access focus)" "$(printf 'button\tInstall')"
expect "accNavigate walks the children in reading order" eq "$(access walk | tr '\n' '|')" \
    "$(section en Options | sed 1d | cut -f2 | tr '\n' '|')"
access select "Launch KAVRO at system startup" || fail "accSelect on the startup box"
wait_pixels "accSelect moves the focus ring to the startup box" access-select 27,311=$RING 27,276=$GROUND
expect "accFocus on the startup box" eq "$(access focus)" "$(printf 'check\tLaunch KAVRO at system startup')"
key Tab Tab  # Back, Install: where the tab order goes on from the box
wait_for 10 "Tab to go on from the selected box" focus_is 1001

note "Events: focus in the tab order, a box's state, the page's reorder"
events="$KAVRO_BUILD/test-work/access-events.txt"
# start_events: the probe's hook, straight into a file (a pipe would hold the
# lines back); events_of KIND: its lines of that kind as ROLE~NAME~STATE|...
start_events() {
    rm -f "$events"
    wine "$E2E_WROOT\\support\\kavro_access.exe" events 100 >"$events" &
    HOOK=$!
    E2E_PIDS+=("$HOOK")
    wait_for 20 "the event hook" grep -q '^ready' "$events"
}
events_of() { tr -d '\r' <"$events" | awk -F'\t' -v k="$1" '$1 == k { printf "%s~%s~%s|", $2, $3, $4 }'; }
# SetFocus from the folder edit to the wizard window also raises the
# window's own focus event (its client object, the whole window); the
# elements' events are the ones a reader follows.
element_focus() { tr -d '\r' <"$events" | awk -F'\t' '$1 == "focus" && $2 != "client" { printf "%s:%s|", $2, $3 }'; }
focus_count_is() { [ "$(element_focus | tr -cd '|' | wc -c)" -ge "$1" ]; }
has_event() { events_of "$1" | grep -qF "$2"; }
start_events
# One Tab at a time, each after the event of the one before: Wine hands
# queued out-of-context events to the hook in no fixed order under load.
for n in 1 2 3 4 5 6 7; do
    key Tab
    wait_for 20 "focus event $n" focus_count_is "$n"
done
expect "focus events in the tab order" eq "$(element_focus)" \
    "edit:Installation folder:|button:Browse…|check:Add a desktop icon|check:Add a Start Menu entry|check:Launch KAVRO at system startup|button:Back|button:Install|"
expect "accFocus follows Tab back to Install" eq "$(access focus)" "$(printf 'button\tInstall')"

note "The Start-menu box through its default action"
access 'do' "Add a Start Menu entry" || fail "accDoDefaultAction on the Start-menu box"
wait_for 10 "the box unchecked in the tree" state_is "Add a Start Menu entry" focusable
wait_for 10 "its state-change event" has_event state "check~Add a Start Menu entry~focusable|"
wait_pixels "the Start-menu box painted unticked" access-untick 36,236=$TEXT_COLOUR 36,271=$GROUND 36,306=$TEXT_COLOUR
expect "the focus did not move" eq "$(access focus)" "$(printf 'button\tInstall')"

key Return
wait_next "Installing…"
wait_for 10 "the page's reorder event" has_event reorder "client~KAVRO Installer~"
kill "$HOOK" 2>/dev/null || true
expect_tree en Installing
release_extraction
wait_next "Finish" 60
expect_tree en Finished
[ ! -f "$COMMON_PROGRAMS/KAVRO.lnk" ] || fail "the Start-menu entry was made although its box was unchecked"
[ -f "$WINEPREFIX/drive_c/users/Public/Desktop/KAVRO.lnk" ] || fail "the desktop icon is missing"
access 'do' "Launch KAVRO now" || fail "accDoDefaultAction on the launch box"
wait_for 10 "the launch box unchecked" state_is "Launch KAVRO now" focusable
key Return
wait_exit "$SETUP_PID" 20

note "English: the PreviousVersion and Update pages"
start_setup
wait_window 30
wait_next "Next  ›"
key Return
wait_next "Uninstall and continue"
expect_tree en PreviousVersion
close_wizard
wait_exit "$SETUP_PID" 20
start_setup --upgrade
wait_window 30
wait_next "Update"
expect_tree en Update
close_wizard
wait_exit "$SETUP_PID" 20

note "Polish: every page, removing the English copy on the way"
hold_extraction
start_setup
wait_window 30
wait_next "Next  ›"
start_events
key Down
wait_next "Dalej  ›"
wait_for 10 "the language's reorder event" has_event reorder "client~KAVRO Installer~"
kill "$HOOK" 2>/dev/null || true
expect_tree pl Language
key Return
wait_next "Odinstaluj i kontynuuj"
expect_tree pl PreviousVersion
key Return
wait_next "Dalej  ›" 60
expect_tree pl Welcome
key Return; wait_next "Akceptuję  ›"
expect_tree pl License
key Return; wait_next "Zainstaluj"
expect_tree pl Options
key Return
wait_next "Instalowanie…"
expect_tree pl Installing
end_extraction_hold
wait_next "Zakończ" 60
expect_tree pl Finished
access 'do' "Uruchom KAVRO teraz" || fail "accDoDefaultAction on the Polish launch box"
wait_for 10 "the launch box unchecked" state_is "Uruchom KAVRO teraz" focusable
key Return
wait_exit "$SETUP_PID" 20
start_setup --upgrade
wait_window 30
wait_next "Zaktualizuj"
expect_tree pl Update
close_wizard
wait_exit "$SETUP_PID" 20

uninstall_silently "$PF" HKLM
echo "wizard accessibility: ok"
