#!/usr/bin/env bash
# The embedded font is cut to the characters the wizard's texts and typed
# folder names are likely to need. A folder name beyond them still shows in
# the Options page's field: Polish letters from the font itself, Japanese
# through the field's font fallback. Each is typed after a fixed first part,
# and the field beyond that part must hold drawn text where it was empty.
source "$(dirname "$0")/wizard_lib.sh"
e2e_init wizard-folder-glyphs

# The field beyond the width of 'C:\Program Files\' (FolderEditRect: x 36 to
# 664, y 165 to 183 of the client area).
BEYOND=(150 165 514 18)
STEM="C:\\Program Files\\"
plain_beyond() { shot field; /usr/bin/python3 "$WIZARD_TESTS/pixels.py" plain "$SHOT" "${BEYOND[@]}"; }
drawn_beyond() { shot field; ! /usr/bin/python3 "$WIZARD_TESTS/pixels.py" plain "$SHOT" "${BEYOND[@]}"; }
open_options_page
key Tab
focus_is 1004 || fail "Tab from Install goes to the folder field ($(focus))"
type_folder "$STEM"
wait_for 10 "the field to be empty beyond '$STEM'" plain_beyond
for name in 'Zażółć gęślą jaźń' '日本語のフォルダ'; do
    note "folder name '$name'"
    type_folder "$STEM$name"
    wait_for 10 "'$name' drawn in the folder field" drawn_beyond
    type_folder "$STEM"
    wait_for 10 "the field to be empty beyond '$STEM' again" plain_beyond
done
close_wizard
wait_exit "$SETUP_PID" 20
echo "wizard folder glyphs: ok"
