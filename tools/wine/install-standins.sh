#!/usr/bin/env bash
# Puts the Wine stand-ins of tools/standins into the private prefix, for tests and
# development only: powershell.exe at C:\windows\system32\WindowsPowerShell\v1.0\,
# powrprof.dll into C:\windows\system32\ (Wine's own is kept as powrprof.dll.wine)
# and a machine profile at C:\quillmarsh-standins\profile.txt, which both read.
#
#   install-standins.sh           install what is built; keep the installed profile
#                                 (and what the stand-ins wrote to it) unless another
#                                 one is chosen or its source file changed
#   install-standins.sh --fresh   also install the chosen profile afresh
#   install-standins.sh --remove  take the stand-ins out again (plain Wine)
#
# QUILLMARSH_PROFILE chooses the profile: a name from tools/standins/profiles
# (x3d-desktop, the default; intel-laptop; build-19045) or a file path.
# QUILLMARSH_STANDINS is the folder of the built stand-ins (build/windows/bin/standins).
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/env.sh"

mode=${1:-}
standins=${QUILLMARSH_STANDINS:-$QUILLMARSH_ROOT/build/windows/bin/standins}
system32=$WINEPREFIX/drive_c/windows/system32
powershell_dir=$system32/WindowsPowerShell/v1.0
profile_dir=$WINEPREFIX/drive_c/quillmarsh-standins

# prepare-prefix.sh calls this while it holds the prefix lock.
if [ -z "${QUILLMARSH_PREFIX_LOCK_HELD:-}" ]; then
    mkdir -p "$(dirname "$WINEPREFIX")"
    exec 8>"$WINEPREFIX.lock"
    flock 8
fi
[ -d "$system32" ] || { echo "error: the Wine prefix $WINEPREFIX is not prepared" >&2; exit 1; }

# Replaces a file by renaming a full copy over it, so a program that has the old
# one loaded keeps it intact.
install_file() {
    local source=$1 target=$2
    if ! cmp -s "$source" "$target"; then
        mkdir -p "$(dirname "$target")"
        cp "$source" "$target.new"
        mv -f "$target.new" "$target"
    fi
}

if [ "$mode" = --remove ]; then
    rm -f "$powershell_dir/powershell.exe"
    if [ -f "$system32/powrprof.dll.wine" ]; then
        mv -f "$system32/powrprof.dll.wine" "$system32/powrprof.dll"
    fi
    exit 0
fi

if [ -f "$standins/powershell.exe" ] && [ -f "$standins/powrprof.dll" ]; then
    install_file "$standins/powershell.exe" "$powershell_dir/powershell.exe"
    if [ ! -f "$system32/powrprof.dll.wine" ] && [ -f "$system32/powrprof.dll" ]; then
        cp "$system32/powrprof.dll" "$system32/powrprof.dll.wine"
    fi
    install_file "$standins/powrprof.dll" "$system32/powrprof.dll"
fi

choice=${QUILLMARSH_PROFILE:-x3d-desktop}
if [ -f "$choice" ]; then
    source_file=$(realpath "$choice")
else
    source_file=$QUILLMARSH_ROOT/tools/standins/profiles/$choice.profile
fi
if [ ! -f "$source_file" ]; then
    echo "error: no machine profile '$choice'; choose one of:" \
        "$(cd "$QUILLMARSH_ROOT/tools/standins/profiles" && ls | sed 's/\.profile$//' | tr '\n' ' ')" >&2
    exit 1
fi
stamp="$source_file $(sha256sum <"$source_file" | cut -d' ' -f1)"
if [ "$mode" = --fresh ] || [ ! -f "$profile_dir/profile.txt" ] ||
    [ "$(cat "$profile_dir/profile.source" 2>/dev/null)" != "$stamp" ]; then
    mkdir -p "$profile_dir"
    rm -f "$profile_dir/profile.txt.new"
    install_file "$source_file" "$profile_dir/profile.txt"
    echo "$stamp" >"$profile_dir/profile.source"
fi
