#!/usr/bin/env python3
"""Holds the includes to the layers of docs/ARCHITECTURE.md and names every
include that breaks them as FILE:LINE.

    app -> ui -> changes -> scan -> catalogue -> core -> os (the seam)
                 changes -> gaming -> core;  ui -> bench -> catalogue

A layer includes its own headers and those of the layers below it, so no two
folders include each other: the table is checked for that before any file.
changes runs the scan and includes gaming (Revert all ends the session); scan
and changes both read the catalogue, its probes and the recovery records;
gaming includes no other subsystem and bench only the catalogue, for the
items' names (ui routes between them).
Only os/win32 and os/sim implement the seam: they include the seam and
themselves, never each other, and no portable code includes them.
Windows headers belong to os/win32 and the few Windows programs listed below.
"""
import pathlib
import re
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent

SUBSYSTEMS = {"scan", "changes", "gaming", "bench", "catalogue"}
BELOW_SUBSYSTEMS = {"core", "os"}

# What each folder of src/ may include.
ALLOWED = {
    "app": {"app", "ui"} | SUBSYSTEMS | BELOW_SUBSYSTEMS,
    "ui": {"ui"} | SUBSYSTEMS | BELOW_SUBSYSTEMS,
    "changes": {"changes", "scan", "catalogue", "gaming"} | BELOW_SUBSYSTEMS,
    "scan": {"scan", "catalogue"} | BELOW_SUBSYSTEMS,
    "catalogue": {"catalogue"} | BELOW_SUBSYSTEMS,
    "gaming": {"gaming"} | BELOW_SUBSYSTEMS,
    "bench": {"bench", "catalogue"} | BELOW_SUBSYSTEMS,
    "core": {"core", "os"},
    "os": {"os"},
    "os/win32": {"os", "os/win32"},
    "os/sim": {"os", "os/sim"},
}

# Windows programs and their tests; everything else is portable.
WINDOWS_HEADER_HOMES = (
    "src/os/win32/",
    "src/app/main_windows.cpp",
    "tests/win32/",
    "tests/e2e/",  # the probe the journeys run beside Quillmarsh.exe
    "tools/",
    "benchmarks/win32/",
    "benchmarks/bare_window/bare_window.cpp",  # the yardstick window
)
WINDOWS_HEADERS = {
    "windows.h", "winbase.h", "windef.h", "winnt.h", "winuser.h", "wingdi.h", "winreg.h", "winerror.h",
    "commdlg.h", "shellapi.h", "shlobj.h", "shlwapi.h", "objbase.h", "combaseapi.h", "dwmapi.h", "pdh.h",
    "pdhmsg.h", "psapi.h", "powrprof.h", "mmsystem.h", "tlhelp32.h", "processthreadsapi.h", "synchapi.h",
    "versionhelpers.h", "sddl.h", "aclapi.h", "winsock2.h", "ws2tcpip.h",
}

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')


def layer_of(path):
    """The layer of a header or source named from src/ ("ui/frame.h" -> "ui")."""
    parts = pathlib.PurePosixPath(path).parts
    if len(parts) >= 3 and parts[0] == "os" and parts[1] in ("win32", "sim"):
        return "os/" + parts[1]
    if len(parts) >= 2 and parts[0] in ALLOWED:
        return parts[0]
    return None


def includes(path):
    with open(path, encoding="utf-8", errors="replace") as text:
        for number, line in enumerate(text, 1):
            match = INCLUDE.match(line)
            if match:
                yield number, match.group(1), match.group(2)


def check(path, relative):
    faults = []
    own_layer = layer_of(relative[len("src/"):]) if relative.startswith("src/") else None
    windows_home = relative.startswith(WINDOWS_HEADER_HOMES)
    for number, bracket, name in includes(path):
        where = f"{relative}:{number}"
        if bracket == "<":
            if name.lower() in WINDOWS_HEADERS and not windows_home:
                faults.append(f"{where}: <{name}> outside os/win32 and the Windows programs")
            continue
        if own_layer is None:
            continue
        target = layer_of(name)
        if target is None:
            faults.append(f'{where}: "{name}" is not named from src/ (folder/header.h)')
        elif target not in ALLOWED[own_layer]:
            faults.append(f'{where}: {own_layer}/ includes {target}/ ("{name}"), against the layers')
    return faults


def include_loops():
    """Every chain of folders in ALLOWED that leads back to where it started."""
    loops = []

    def walk(chain):
        for target in sorted(ALLOWED[chain[-1]] - {chain[-1]}):
            if target == chain[0]:
                loops.append(" -> ".join(chain + [target]))
            elif target not in chain and target > chain[0]:
                walk(chain + [target])

    for start in sorted(ALLOWED):
        walk([start])
    return loops


def main():
    loops = include_loops()
    for loop in loops:
        print(f"layers: {loop} may include each other", file=sys.stderr)
    if loops:
        return 1
    files = sorted(
        path for folder in ("src", "tests", "tools", "benchmarks")
        for path in (ROOT / folder).rglob("*")
        if path.suffix in (".cpp", ".h") and path.is_file()
        and not path.relative_to(ROOT).as_posix().startswith("tests/data/"))
    faults = []
    for path in files:
        faults += check(path, path.relative_to(ROOT).as_posix())
    for fault in faults:
        print(fault, file=sys.stderr)
    if faults:
        print(f"layers: {len(faults)} include(s) against docs/ARCHITECTURE.md", file=sys.stderr)
        return 1
    print(f"layers: the includes of {len(files)} files flow downward")
    return 0


if __name__ == "__main__":
    sys.exit(main())
