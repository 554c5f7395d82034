#!/usr/bin/env bash
# The setup program holds none of the C++ runtime's exception machinery, its
# type information or its demangler (about 110 KB, pulled in by a single
# throwing operator new or a class with RTTI): its link map names none of
# their symbols. The map is written beside the program by every link.
set -euo pipefail
map="${KAVRO_BUILD:?}/KavroInstaller.map"
exe="$KAVRO_BUILD/KavroInstaller.exe"
[ -s "$map" ] || { echo "FAIL: no link map $map"; exit 1; }
[ ! "$exe" -nt "$map" ] || { echo "FAIL: $map is older than the program it should describe"; exit 1; }
# A map of the program itself, not of an empty link.
grep -q 'wWinMain' "$map" || { echo "FAIL: $map does not name wWinMain"; exit 1; }
bad=0
for symbol in __cxa_throw __cxa_begin_catch __cxa_allocate_exception __gxx_personality_seh0 __cxa_demangle \
              _ZTVN10__cxxabiv117__class_type_infoE _ZTVN10__cxxabiv120__si_class_type_infoE; do
    if grep -qF "$symbol" "$map"; then
        echo "FAIL: $symbol is linked into KavroInstaller.exe; first brought in by:"
        grep -F "($symbol)" "$map" | head -n 3 || true
        bad=1
    fi
done
members=$(grep -oE 'lib(std|sup)c\+\+\.a\([^)]*\)' "$map" | sort -u || true)
if [ -n "$members" ]; then
    echo "FAIL: the C++ runtime library is linked in:"
    echo "$members"
    bad=1
fi
[ "$bad" -ne 0 ] || echo "no C++ exception, type-information or demangler code in KavroInstaller.exe"
exit $bad
