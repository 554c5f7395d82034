#!/usr/bin/env bash
# A second build of the setup program from a copy of the same source, in
# another folder, with another HOME, umask and time zone, gives the same
# bytes: the setup program, its package and its assets, compared with cmp.
# Only what the setup program needs is built the second time.
set -euo pipefail
: "${KAVRO_BUILD:?}" "${KAVRO_SOURCE:?}" "${KAVRO_SOURCE_DATE_EPOCH:?}"
work="$KAVRO_BUILD/reproducible"
rm -rf "$work"
mkdir -p "$work/home" "$work/source"
src="$work/source" out="$work/second"

# The source as the first build saw it: tracked files and new ones not ignored.
if git -C "$KAVRO_SOURCE" rev-parse --git-dir >/dev/null 2>&1; then
    (cd "$KAVRO_SOURCE" && git ls-files -z --cached --others --exclude-standard | tar --null -T - -cf -) |
        (umask 077; cd "$src" && tar xf -)
else
    (cd "$KAVRO_SOURCE" && tar --exclude=./build --exclude='./build-*' -cf - .) | (umask 077; cd "$src" && tar xf -)
fi
# The font's Debian package file, fetched once by the first build.
mkdir -p "$out/assets/deb"
cp "$KAVRO_BUILD"/assets/deb/*.deb "$out/assets/deb/"

# The configuration make release uses.
options=(--preset release)
[ -z "${KAVRO_PRODUCT_DIR:-}" ] || options+=("-DKAVRO_PRODUCT_DIR=$KAVRO_PRODUCT_DIR")
[ -z "${KAVRO_PACKAGE_SEED:-}" ] || options+=("-DKAVRO_PACKAGE_SEED=$KAVRO_PACKAGE_SEED")
(
    umask 077
    export HOME="$work/home" TZ=Pacific/Kiritimati SOURCE_DATE_EPOCH="$KAVRO_SOURCE_DATE_EPOCH"
    cmake -S "$src" -B "$out" "${options[@]}" >"$work/configure.log" 2>&1 || { cat "$work/configure.log"; exit 1; }
    cmake --build "$out" --target KavroInstaller -j "$(nproc)" >"$work/build.log" 2>&1 ||
        { tail -n 40 "$work/build.log"; exit 1; }
)

# section_at FILE OFFSET: the PE section (or the headers) holding a file offset.
section_at() {
    local at=$2 first="" idx name size off rest
    while read -r idx name size _ _ off rest; do
        [[ $idx =~ ^[0-9]+$ ]] || continue
        [ $((16#$off)) -ne 0 ] || continue
        [ -n "$first" ] || first=$((16#$off))
        if [ "$at" -ge $((16#$off)) ] && [ "$at" -lt $((16#$off + 16#$size)) ]; then echo "$name"; return; fi
    done < <(x86_64-w64-mingw32-objdump -h "$1")
    if [ -n "$first" ] && [ "$at" -lt "$first" ]; then echo "the PE headers"; else echo "no section"; fi
}

status=0
compare() {
    local name=$1
    if cmp -s "$KAVRO_BUILD/$name" "$out/$name"; then
        echo "same: $name ($(sha256sum <"$out/$name" | cut -c1-16))"
        return
    fi
    status=1
    if [ ! -f "$out/$name" ]; then echo "DIFFERS: $name is missing from the second build"; return; fi
    local first count where=""
    first=$(cmp "$KAVRO_BUILD/$name" "$out/$name" | sed -n 's/.* byte \([0-9]*\).*/\1/p' || true)
    count=$(cmp -l "$KAVRO_BUILD/$name" "$out/$name" 2>/dev/null | wc -l || true)
    case "$name" in *.exe) where=" in $(section_at "$out/$name" $((first - 1)))" ;; esac
    echo "DIFFERS: $name, $count bytes, the first at offset $((first - 1))$where; the first differing bytes (offset, octal):"
    { cmp -l "$KAVRO_BUILD/$name" "$out/$name" 2>/dev/null || true; } | head -n 12 |
        awk '{ printf "    %d %s %s\n", $1 - 1, $2, $3 }'
}
if [ -n "${KAVRO_SIGNED:-}" ]; then
    echo "skipped: the first build is signed, and a signature differs from one signing to the next"
    exit 77
fi
# The parts first, so that a difference in the setup program is traced to them.
for name in assets/Inter-Regular.ttf assets/wordmark.png assets/picture.jpg assets/app.ico \
            package/KavroPackage.zip KavroInstaller.exe; do
    compare "$name"
done
if [ -d "$KAVRO_BUILD/product-root" ] && [ -z "${KAVRO_PRODUCT_DIR:-}" ]; then
    for name in product-root/kavro.exe product-root/bin/kavro-helper.exe; do compare "$name"; done
fi
# The header checksum is the one the bytes give, so it follows them.
/usr/bin/python3 "$(dirname "$0")/pe_checksum.py" "$out/KavroInstaller.exe" || status=1
if [ "$status" -ne 0 ]; then
    echo "FAIL: the second build differs or is wrong (diffoscope on two files shows more)" >&2
    exit 1
fi
echo "reproducible: ok, sha256 $(sha256sum <"$out/KavroInstaller.exe" | cut -d' ' -f1)"
