#!/usr/bin/env bash
# The pages before the installation, reached with keys only: controls per
# page, colours at the fixed rectangles, tab orders, Space on a box, Enter as
# Next, Esc asking for confirmation; then the same pages in Polish.
source "$(dirname "$0")/wizard_lib.sh"
e2e_init wizard-pages

# Wine names each library as the program loads it: what the first page does
# not need is never loaded for it. Wine's GDI+ decodes pictures through
# windowscodecs.dll, so that library tells whether a picture was decoded.
LOADED="$E2E_DIR/loaded-libraries.txt"
loaded() { grep -qi "\\\\$1\"" "$LOADED"; }
WINEDEBUG=-all,+loaddll start_setup 2>"$LOADED"
wait_window 30
wait_next "Next  ›"

note "Language page"
expect "list shown with both languages, English selected" eq "$(visible 1009)" 1
expect "items" eq "$(printf '%s\n' "$STATE" | awk -F'\t' '$1=="item"{printf "%s%s:%s ", $3, ($4 ? "*" : ""), $5}')" "0*:English 1:Polski "
expect "Back hidden on Language" eq "$(visible 1002)" 0
# The other pages' controls are made when their page is first shown.
expect "license and folder not made for the Language page" eq "$(visible 1003)$(visible 1004)" ""
expect "focus on the list" eq "$(focus)" 1009
wait_pixels "Language page colours" language-en \
    400,5=$GROUND 400,88=$RULE 29,127=$RULE 10,478=$FOOTER_LINE 10,500=$GROUND 660,516=$ACCENT
loaded gdiplus.dll || fail "no library list from Wine (GDI+ is loaded at start)"
! loaded windowscodecs.dll || fail "a picture was decoded for the Language page, which draws none"
key Tab
focus_is 1001 || fail "Tab from the list goes to Next ($(focus))"
key Tab
focus_is 1009 || fail "Tab from Next goes back to the list ($(focus))"

note "Welcome page"
key Return
wait_next "Next  ›"
expect "Welcome: Back hidden, focus on Next" eq "$(visible 1002)$(focus)" 01001
wait_pixels "Welcome page: footer line, no header rule" welcome-en 400,88=$GROUND 10,478=$FOOTER_LINE 660,516=$ACCENT
loaded windowscodecs.dll || fail "the wordmark the Welcome page draws was not decoded"
key Tab
focus_is 1001 || fail "Tab on Welcome keeps Next"

note "License page"
key Return
wait_next "Accept  ›"
expect "License: text shown, Back shown and enabled" eq "$(visible 1003)$(visible 1002)$(enabled 1002)" 111
expect "Back caption" eq "$(caption 1002)" "Back"
expect "license text" eq "$(caption 1003 | cut -c1-26)" "END-USER LICENSE AGREEMENT"
order=""
for _ in 1 2 3; do key Tab; snap; order+="$(focus) "; done
expect "License tab order from Next" eq "$order" "1003 1002 1001 "
key shift+Tab
focus_is 1002 || fail "Shift+Tab from Next goes to Back"
# A message box must not take the focus away for good: Esc, No, then Enter
# is still Enter on Back.
key Escape
wait_dialog "Cancel installation|"
key n
wait_for 10 "the confirmation to close" no_dialog
wait_for 10 "the focus back on Back" focus_is 1002
key Return  # Enter on a focused, visible Back goes back
wait_next "Next  ›"
key Return
wait_next "Accept  ›"

note "Options page"
key Return
wait_next "Install"
expect "Options: folder shown, license hidden" eq "$(visible 1004)$(visible 1003)" 10
expect "proposed folder (per machine)" eq "$(caption 1004)" 'C:\Program Files\KAVRO'
wait_pixels "Options page: folder field, three ticked boxes" options-en \
    33,160=$FIELD 690,160=$FIELD 36,236=$TEXT_COLOUR 36,271=$TEXT_COLOUR 36,306=$TEXT_COLOUR
! loaded comctl32.dll || fail "the common controls were loaded, which no page uses"
order=""
for _ in 1 2 3 4 5 6 7; do key Tab; snap; order+="$(focus) "; done
expect "Options tab order from Next" eq "$order" "1004 main main main main 1002 1001 "
key shift+Tab
focus_is 1002 || fail "Shift+Tab from Next goes to Back"
# Tab to the Start-menu box (Next, edit, Browse, desktop, Start menu) and untick it.
key Tab Tab Tab Tab Tab
focus_is main || fail "focus on a drawn box"
key space
wait_pixels "Space unticks the Start-menu box and the ring moves with the focus" options-space \
    36,236=$TEXT_COLOUR 36,271=$GROUND 36,306=$TEXT_COLOUR 27,276=$RING 27,311=$GROUND
key space
wait_pixels "Space ticks it again" options-space2 36,271=$TEXT_COLOUR

note "Esc asks for confirmation; No keeps the page"
key Escape
wait_dialog "Cancel installation|Are you sure you want to cancel the installation?"
key n
wait_for 10 "the confirmation to close" no_dialog
window_visible || fail "No closed the window"
next_caption_is "Install" || fail "No changed the page"

note "Enter with an empty folder warns and stays"
key Tab Tab Tab Tab  # from the Start-menu box: startup box, Back, Next, folder edit
focus_is 1004 || fail "focus in the folder edit ($(focus))"
key End shift+Home BackSpace
key Return
wait_dialog "KAVRO Installer|Please enter an installation folder."
key Return
wait_for 10 "the warning to close" no_dialog
next_caption_is "Install" || fail "an empty folder left the Options page"
wait_for 10 "the focus back in the folder edit" focus_is 1004
key T y p e d
# Keys still on their way on a loaded machine are waited for; keys lost to
# the wizard window would never arrive.
wait_for 30 "typing after the warning to land in the folder edit" field_holds "Typed"
close_wizard

note "The same pages in Polish"
start_setup
wait_window 30
wait_next "Next  ›"
key Down
wait_next "Dalej  ›"
expect "Back caption follows the language" eq "$(caption 1002)" "Wstecz"
expect "list items stay" eq "$(printf '%s\n' "$STATE" | awk -F'\t' '$1=="item"{printf "%s ", $5}')" "English Polski "
shot language-pl
crops_differ "$SHOTS/language-en.png" "$SHOT" 30 40 500 100 || fail "Language page texts did not change to Polish"
key Return
wait_next "Dalej  ›"
shot welcome-pl
crops_same "$SHOTS/welcome-en.png" "$SHOT" 0 32 800 446 || fail "the Welcome page is not the same in Polish (its lines stay English)"
key Return
wait_next "Akceptuję  ›"
key Return
wait_next "Zainstaluj"
shot options-pl
crops_differ "$SHOTS/options-en.png" "$SHOT" 30 40 500 260 || fail "Options page texts did not change to Polish"
key Escape
wait_dialog "Anuluj instalację|Czy na pewno chcesz przerwać instalację?"
key Return
wait_exit "$SETUP_PID" 20
[ "$EXIT_CODE" = "$EXIT_CANCELLED" ] || fail "exit code $EXIT_CODE after a confirmed cancel, expected 1602 ($EXIT_CANCELLED)"
echo "wizard pages: ok"
