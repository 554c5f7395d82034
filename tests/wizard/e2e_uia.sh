#!/usr/bin/env bash
# What a UI Automation client (Narrator, NVDA) gets: the system's UI
# Automation core reads the wizard through its bridge to our Active
# Accessibility objects (kavro_uia, a CUIAutomation client walking the raw
# view, or finding its children where the core has no walker). Each page before
# the installation, in English and in Polish, must give the elements of
# access_tables/ by role and name, in reading order.
# Wine 8's core answers E_NOTIMPL for every window: there the test says so and
# is skipped (exit 77); Wine 10's works.
source "$(dirname "$0")/wizard_lib.sh"
e2e_init wizard-uia
TABLES="$WIZARD_TESTS/access_tables"

uia() { wine "$E2E_WROOT\\support\\kavro_uia.exe" "$@" | tr -d '\r'; }
# ROLE<TAB>NAME of a page's elements below the window: the table's, and what
# the core reads (its first line is the window's own element).
table_elements() {
    awk -v want="# $2" '$0 == want { on = 1; next } /^# / { on = 0 } on' "$TABLES/$1.txt" | sed 1d | cut -f1,2
}
read_elements() { uia tree | sed 1d | cut -f1,2; }
elements_are() { [ "$(read_elements)" = "$(table_elements "$1" "$2")" ]; }
# A tree read while the page is still settling is read again.
expect_page() {
    local lang=$1 page=$2 deadline=$(( $(date +%s) + 60 ))
    [ -n "$(table_elements "$lang" "$page")" ] || fail "no table for $lang $page"
    until elements_are "$lang" "$page"; do
        if [ "$(date +%s)" -ge "$deadline" ]; then
            diff <(table_elements "$lang" "$page") <(read_elements) >&2 || true
            fail "UI Automation's $lang $page page differs from its table (< table, > UI Automation)"
        fi
        sleep 0.2
    done
    note "$lang $page: $(uia tree | sed 1d | awk -F'\t' '$3 != "-" || $4 != "-" { printf "%s %s %s; ", $2, $3, $4 }')"
}

start_setup
wait_window 30
wait_next "Next  ›"
status=0
window=$(uia tree 2>"$E2E_DIR/uia.err") || status=$?
# What the probe said, without the wine wrapper's note on wine32.
said=$(grep -F 'kavro_uia:' "$E2E_DIR/uia.err" || true)
if [ "$status" = 4 ]; then
    close_wizard
    wait_exit "$SETUP_PID" 20
    echo "SKIP: this Wine ($(wine --version 2>/dev/null)) has no working UI Automation core: $said"
    exit 77
fi
[ "$status" = 0 ] || fail "kavro_uia tree ended with $status: $said"
expect "the window's element" eq "$(head -n1 <<<"$window" | cut -f2)" "KAVRO Installer"

note "English"
expect_page en Language
key Return; wait_next "Next  ›"
expect_page en Welcome
key Return; wait_next "Accept  ›"
expect_page en License
key Return; wait_next "Install"
expect_page en Options
close_wizard
wait_exit "$SETUP_PID" 20

note "Polish"
start_setup
wait_window 30
wait_next "Next  ›"
key Down
wait_next "Dalej  ›"
expect_page pl Language
key Return; wait_next "Dalej  ›"
expect_page pl Welcome
key Return; wait_next "Akceptuję  ›"
expect_page pl License
key Return; wait_next "Zainstaluj"
expect_page pl Options
close_wizard
wait_exit "$SETUP_PID" 20
echo "wizard UI Automation: ok"
