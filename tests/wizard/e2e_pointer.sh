#!/usr/bin/env bash
# The pointer: a double-click in the language list, the push buttons' hover
# and press, and on the drawn elements: check rows toggle on press up to
# x = 360 and not at 361, hover colours, the title buttons' press-move-
# release rules, dragging by the title band, a fixed size, Browse pressed
# (under the pointer and off it), and Browse opening the folder picker.
source "$(dirname "$0")/wizard_lib.sh"
e2e_init wizard-pointer

start_setup
wait_window 30
wait_next "Next  ›"
note "A double-click on a language acts like choosing it and Next"
move_to 100 173
xdotool click --repeat 2 --delay 60 1
list_hidden_polish() { snap; [ "$(visible 1009)" = 0 ] && [ "$(caption 1001)" = "Dalej  ›" ]; }
wait_for 10 "Welcome in Polish after the double-click" list_hidden_polish
note "Next hovered and pressed"
move_to 700 516
wait_pixels "Next hovered" pointer-next-hover 660,516='#1FB7F0'
xdotool mousedown 1
wait_pixels "Next pressed" pointer-next-pressed 660,516='#0090C8'
move_to 400 400
xdotool mouseup 1   # released off the button: no command
wait_pixels "Next normal again" pointer-next-normal 660,516=$ACCENT
next_caption_is "Dalej  ›" || fail "a release off Next acted"
key Return; wait_next "Akceptuję  ›"
key Return; wait_next "Zainstaluj"
wait_pixels "three ticked boxes" pointer-0 36,236=$TEXT_COLOUR 36,271=$TEXT_COLOUR 36,306=$TEXT_COLOUR

note "Rows toggle on press at x = 360, not at 361"
click_at 360 240
wait_pixels "the desktop-icon box unticked, its ring shown" pointer-1 36,236=$GROUND 27,241=$RING
click_at 361 240
click_at 360 275   # a visible effect after the click at 361: it has been handled
wait_pixels "the Start-menu box unticked" pointer-2 36,271=$GROUND 27,276=$RING
expect_pixels "x = 361 did not toggle the desktop-icon box" pointer-3 36,236=$GROUND
click_at 30 240
click_at 30 275
wait_pixels "both ticked again" pointer-4 36,236=$TEXT_COLOUR 36,271=$TEXT_COLOUR

note "Hover"
move_to 700 170
wait_pixels "Browse hovered" pointer-browse-hover 690,160='#34363C'
move_to 400 400
wait_pixels "Browse no longer hovered" pointer-browse-away 690,160=$FIELD
move_to 700 170
wait_pixels "Browse hovered before the press" pointer-browse-hover-again 690,160='#34363C'
xdotool mousedown 1
wait_pixels "Browse pressed under the pointer" pointer-browse-pressed 690,160='#323439'
move_to 400 400
wait_pixels "Browse still pressed with the pointer off it" pointer-browse-pressed-off 690,160='#323439'
xdotool mouseup 1   # released off Browse: no picker
wait_pixels "Browse at rest after the release" pointer-browse-released 690,160=$FIELD
no_dialog || fail "a release off Browse opened $(dialog)"

note "Close button: press, move off, release does not close"
move_to 777 16
wait_pixels "close button hovered" pointer-close-hover 760,4='#E81123'
xdotool mousedown 1
wait_pixels "close button pressed" pointer-close-pressed 760,4='#C50F1F'
move_to 600 300
wait_pixels "pressed close button shows no highlight off it" pointer-close-off 760,4=$GROUND
xdotool mouseup 1
move_to 777 16
wait_pixels "hovered again after the release" pointer-close-again 760,4='#E81123'
no_dialog || fail "release off the close button asked to close: $(dialog)"
note "Press on minimize, release on close: nothing"
move_to 731 16
xdotool mousedown 1
move_to 777 16
xdotool mouseup 1
move_to 731 16
wait_pixels "minimize hovered after the release" pointer-min-hover 715,4='#2C2D2F'
no_dialog || fail "minimize-then-close asked to close: $(dialog)"
window_visible || fail "the window was minimised or closed"
note "Press on close, off and back on, release: asks to close"
move_to 777 16
xdotool mousedown 1
move_to 600 300
move_to 777 16
xdotool mouseup 1
wait_dialog "Anuluj instalację"
key n
wait_for 10 "the confirmation to close" no_dialog

note "Dragging the title band moves the window; its size is fixed"
snap; window_origin; x0=$WX; y0=$WY
xdotool mousemove $((x0 + 300)) $((y0 + 15)) mousedown 1 mousemove $((x0 + 330)) $((y0 + 35)) mousemove $((x0 + 350)) $((y0 + 55)) mouseup 1
moved_by() { snap; window_origin; [ "$WX" = $((x0 + 50)) ] && [ "$WY" = $((y0 + 40)) ]; }
wait_for 10 "the window to follow the drag by 50,40 (at $WX,$WY from $x0,$y0)" moved_by
inspect size 1000 700 >/dev/null
snap
expect "the window keeps 800x552" eq "$(printf '%s\n' "$STATE" | awk -F'\t' '$1=="window"{print $5 "x" $6}')" 800x552

note "Browse opens the folder picker; cancelling leaves the folder"
click_at 720 173
wait_for 10 "the folder picker" bash -c "snap() { :; }; wine '$E2E_WROOT\\support\\kavro_inspect.exe' | grep -q '^dialog'"
snap
note "picker: $(dialog)"
key Escape
wait_for 10 "the picker to close" no_dialog
expect "folder unchanged" eq "$(caption 1004)" 'C:\Program Files\KAVRO'
close_wizard
wait_exit "$SETUP_PID" 20
echo "wizard pointer: ok"
