#!/usr/bin/env bash
# A standard user swaps a folder the elevated removal is walking for a link
# to someone else's folder holding the same names: the removal goes on in
# the folder it opened, and nothing where the link points goes. The data
# walk of every profile stops at a known entry (its own progress, through
# remove_walk_driver) while the folder it is in, or the entry it listed, is
# renamed and a link put in its place; the installation folder is swapped
# while the uninstaller's confirmation is shown. A profile whose
# AppData\Roaming is a link keeps what lies beyond it, and an installation
# folder that is a link from the start is refused.
source "$(dirname "$0")/e2e_lib.sh"
remove_init walk-swap
cp "$KAVRO_BUILD/tests/remove/remove_walk_driver.exe" "$E2E_ROOT/support/"

USER_NAME=$(id -un)
DATA="$WINEPREFIX/drive_c/users/$USER_NAME/AppData/Roaming/KAVRO"
VICTIM="$E2E_DIR/victim"
SIGNALS="$E2E_DIR/signals"
PROFILE_KEY='HKLM\SOFTWARE\Microsoft\Windows NT\CurrentVersion\ProfileList\S-1-5-21-kavro-walk-swap'
FOLDER="C:\\users\\$USER_NAME\\AppData\\Local\\Programs\\KAVRO"
UFOLDER=$(unix_path "$FOLDER")
# The links go first, as links: nothing is removed through them.
clean_links() {
    local link
    for link in "$DATA" "$DATA/cache" "$UFOLDER"; do if [ -L "$link" ]; then rm -f "$link"; fi; done
    rm -rf "$DATA" "$DATA.moved" "$UFOLDER.moved"
}
trap 'status=$?; clean_links; kreg delete "$PROFILE_KEY" || true; remove_cleanup "$status"' EXIT
clean_links

# fill FOLDER whole|cache|only-cache: what a data folder holds, settings at
# its top and a cache folder below it (whole); the cache folder's files
# (cache); a cache folder alone (only-cache).
fill() {
    local i
    case "$2" in
        whole) fill "$1/cache" cache ;;
        only-cache) fill "$1/cache" cache; return ;;
        *) mkdir -p "$1" ;;
    esac
    for i in $(seq -w 0 19); do
        if [ "$2" = cache ]; then echo "c$i" >"$1/c-$i.bin"; else echo "s$i" >"$1/settings-$i.ini"; fi
    done
}
# listing UNIXFOLDER: its entries, relative and sorted, each file with its text.
listing() {
    (cd "$1" && find . -mindepth 1 | LC_ALL=C sort | while read -r entry; do
        if [ -f "$entry" ] && [ ! -L "$entry" ]; then echo "$entry: $(cksum <"$entry")"; else echo "$entry"; fi
    done)
}
expect_victim_intact() {
    local now
    [ -d "$VICTIM" ] || fail "$1: the link's target is gone whole"
    now=$(listing "$VICTIM")
    [ "$now" = "$VICTIM_BEFORE" ] || fail "$1: the link's target lost"$'\n'"$(diff <(echo "$VICTIM_BEFORE") <(echo "$now") || true)"
}

# walk_stopped_at DEPTH SWAP: every profile's data removed, the walk stopped
# at the first entry it lists at DEPTH, where SWAP runs, given its name.
walk_stopped_at() {
    rm -rf "$SIGNALS"
    mkdir -p "$SIGNALS"
    wine "$E2E_WROOT\\support\\remove_walk_driver.exe" all "$1" "$E2E_WDIR\\signals" &
    local pid=$!
    E2E_PIDS+=("$pid")
    wait_for 60 "the walk to stop at depth $1" test -s "$SIGNALS/at.txt"
    "$2" "$(cat "$SIGNALS/at.txt")"
    touch "$SIGNALS/go"
    wait_exit "$pid" 60
    [ "$EXIT_CODE" = 0 ] || fail "the walk driver ended with $EXIT_CODE"
}
# The data folder itself, at the walk's first entry in it.
swap_data_folder() {
    mv "$DATA" "$DATA.moved"
    ln -s "$VICTIM" "$DATA"
}
# The folder the walk has listed and is about to open.
swap_listed_entry() {
    [ "$1" = cache ] || fail "the walk stopped at $1, not at the cache folder"
    mv "$DATA/cache" "$DATA/cache.moved"
    ln -s "$VICTIM" "$DATA/cache"
}
# The folder the walk is in, at its first entry there.
swap_current_folder() {
    [ -e "$DATA/cache/$1" ] || fail "the walk stopped at $1, which is not in the cache folder"
    mv "$DATA/cache" "$DATA/cache.moved"
    ln -s "$VICTIM" "$DATA/cache"
}

# what|DEPTH|SWAP|what the data folder holds|what the link's target holds
while IFS='|' read -r what depth swap data_kind victim_kind; do
    note "$what"
    clean_links
    rm -rf "$VICTIM"
    fill "$DATA" "$data_kind"
    fill "$VICTIM" "$victim_kind"
    VICTIM_BEFORE=$(listing "$VICTIM")
    walk_stopped_at "$depth" "$swap"
    expect_victim_intact "$what"
done <<'EOF'
The data folder swapped for a link at the walk's first entry in it|0|swap_data_folder|whole|whole
The folder listed swapped for a link before the walk opens it|0|swap_listed_entry|only-cache|cache
The folder the walk is in swapped for a link|1|swap_current_folder|whole|cache
EOF
clean_links

note "A profile whose AppData\\Roaming is a link keeps the data beyond it"
PROFILE="$E2E_DIR/profile"
rm -rf "$PROFILE" "$VICTIM"
mkdir -p "$PROFILE/AppData"
fill "$VICTIM/KAVRO" whole
fill "$PROFILE/AppData/Local/KAVRO" whole
ln -s "$VICTIM" "$PROFILE/AppData/Roaming"
kreg add "$PROFILE_KEY" ProfileImagePath REG_EXPAND_SZ "$E2E_WDIR\\profile"
VICTIM_BEFORE=$(listing "$VICTIM")
# Stopped nowhere: no data folder of this prefix holds a folder 99 deep (3).
rm -rf "$SIGNALS"
mkdir -p "$SIGNALS"
expect_exit 3 "the walk driver" wine "$E2E_WROOT\\support\\remove_walk_driver.exe" all 99 "$E2E_WDIR\\signals"
expect_victim_intact "a profile's Roaming link"
[ ! -e "$PROFILE/AppData/Local/KAVRO" ] || fail "the profile's own data stayed: $(listing "$PROFILE/AppData/Local")"
kreg delete "$PROFILE_KEY"

note "An installation folder that is a link from the start is refused"
install_product "$FOLDER" per-user
rm -rf "$VICTIM"
mv "$UFOLDER" "$VICTIM"
ln -s "$VICTIM" "$UFOLDER"
VICTIM_BEFORE=$(listing "$VICTIM")
start_uninstaller "$FOLDER\\uninstall.exe" --uninstall
expect_box 'ok*' 'Uninstall aborted: invalid installation directory.'
answer Return
wait_exit "$UNINSTALLER_PID" 30
[ "$EXIT_CODE" = "$EXIT_FAILED" ] || fail "exit code $EXIT_CODE, expected 1603 ($EXIT_FAILED)"
expect_victim_intact "an installation folder that is a link"
reg_key_exists "HKCU\\$UNINSTALL_KEY" || fail "the registration went with a refused folder"
clean_links
reset_state

note "The installation folder swapped for a link while the confirmation is shown"
install_product "$FOLDER" per-user
rm -rf "$VICTIM"
mkdir -p "$VICTIM"
# The user's folder holds what the installation holds, its record too: all
# that a removal through the link would find.
cp -r "$UFOLDER/." "$VICTIM/"
VICTIM_BEFORE=$(listing "$VICTIM")
start_uninstaller "$FOLDER\\uninstall.exe" --uninstall
expect_box 'yes,no*' "Are you sure you want to uninstall KAVRO?\\n\\nThe files KAVRO installed will be removed from:\\n$FOLDER"
mv "$UFOLDER" "$UFOLDER.moved"
ln -s "$VICTIM" "$UFOLDER"
answer Tab Return
expect_box 'yes,no*' "$USER_DATA_QUESTION"
answer Return
# The last message: uninstalled where the system deletes what it was told
# to in the folder it opened (Windows); under Wine, which deletes nothing
# whose name now leads elsewhere, the files of the opened folder are still
# there and the uninstall says they are in use.
wait_for 60 "the uninstaller's last message" box_open
IFS=$'\t' read -r BOX_WINDOW BOX_PID shown_buttons shown_text <<<"$(probe box)"
REMOVE_WIN_PIDS+=("$BOX_PID")
[ "$shown_buttons" = 'ok*' ] || fail "the last message has buttons $shown_buttons: $shown_text"
answer Return
wait_exit "$UNINSTALLER_PID" 30
wait_script_ended
expect_victim_intact "the installation folder's link"
echo "walk_swap: ok"
