#!/usr/bin/env bash
# The shipped file: a PE32+ x86-64 GUI executable of at most 400 KB that imports
# only DLLs Windows always loads from its own folder and that start-up needs
# (dwmapi, pdh, powrprof, shell32 and comdlg32 are bound at run time).
set -euo pipefail
exe=$1/bin/Quillmarsh.exe
fail() {
    echo "FAIL: $*" >&2
    exit 1
}
headers=$(x86_64-w64-mingw32-objdump -p "$exe")
grep -q 'Magic[[:space:]]*020b' <<<"$headers" || fail "not PE32+"
grep -q 'Subsystem[[:space:]]*00000002' <<<"$headers" || fail "not a GUI executable"
x86_64-w64-mingw32-objdump -f "$exe" | grep -q 'architecture: i386:x86-64' || fail "not x86-64"
allowed=" kernel32.dll user32.dll gdi32.dll advapi32.dll msvcrt.dll "
bound_later=" shell32.dll comdlg32.dll "
imports=$(sed -n 's/^[[:space:]]*DLL Name: //p' <<<"$headers" | tr 'A-Z' 'a-z')
[ -n "$imports" ] || fail "no import table found"
for dll in $imports; do
    case "$bound_later" in
    *" $dll "*) fail "imports $dll, which loads its own dependencies before the window paints" ;;
    esac
    case "$allowed" in
    *" $dll "*) ;;
    *) fail "imports $dll, which Windows may load from the program's folder" ;;
    esac
done
echo "imports: $(echo $imports)"
bytes=$(stat -c %s "$exe")
[ "$bytes" -le $((400 * 1024)) ] || fail "$bytes bytes, more than 400 KB"
echo "size: $bytes bytes"
echo "PASS"
