#!/usr/bin/env bash
# The setup program imports directly only DLLs that Windows takes from its
# Known DLLs list, which the loader never looks up beside the program; every
# other DLL is delay-loaded after the search was restricted to System32.
set -euo pipefail
exe="${KAVRO_BUILD:?}/KavroInstaller.exe"
known=" advapi32 clbcatq combase comdlg32 coml2 difxapi gdi32 imagehlp imm32 kernel32 msctf msvcrt normaliz nsi
 ntdll ole32 oleaut32 psapi rpcrt4 sechost setupapi shcore shell32 shlwapi user32 wldap32 ws2_32 "
imports=$(x86_64-w64-mingw32-objdump -p "$exe" | sed -n 's/^\tDLL Name: //p' | tr '[:upper:]' '[:lower:]' | sed 's/\.dll$//')
[ -n "$imports" ] || { echo "FAIL: no import table read from $exe"; exit 1; }
bad=0
for dll in $imports; do
    case "$known" in
        *" $dll "*) echo "known: $dll" ;;
        *) echo "FAIL: $dll.dll is imported directly but is not a Known DLL"; bad=1 ;;
    esac
done
# The delay-loaded ones must still be there (or the calls would be missing).
names=$(strings -a "$exe" | tr '[:upper:]' '[:lower:]')
for dll in gdiplus oleacc; do
    case "$names" in
        *"$dll.dll"*) echo "delay-loaded: $dll" ;;
        *) echo "FAIL: no delay import of $dll.dll"; bad=1 ;;
    esac
done
# The common controls serve nothing here (the controls are USER32's own, the
# push buttons subclassed with SetWindowLongPtrW): loading them would only
# cost start-up time and memory.
case "$names" in
    *comctl32*) echo "FAIL: the program imports comctl32.dll"; bad=1 ;;
    *) echo "not imported: comctl32" ;;
esac
exit $bad
