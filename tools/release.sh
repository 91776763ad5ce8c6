#!/usr/bin/env bash
# Makes the release of the commit checked out here: builds Quillmarsh.exe in a
# clean clone of that commit and writes, in a fresh dist/,
#   Quillmarsh-VERSION.zip   Quillmarsh.exe, README.txt (docs/PLAYERS.txt) and
#                            the licence file when the project has one
#   SHA256SUMS               the SHA-256 of the zip and of the Quillmarsh.exe in it
#   BUILDINFO                the commit and the tools that built it, for a rebuild
# VERSION is the project version (project() in CMakeLists.txt). Refuses a tree
# with changes not committed, and a commit whose v* tag names another version.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

if [ $# != 0 ]; then
    echo "usage: bash tools/release.sh    (releases the commit checked out)" >&2
    exit 2
fi
if [ -n "$(git status --porcelain)" ]; then
    echo "release: the tree has changes that are not committed; commit or stash them first:" >&2
    git status --short >&2
    exit 1
fi
commit=$(git rev-parse --verify HEAD)

source tools/setup.sh
quillmarsh_install_missing

work=$(mktemp -d "${TMPDIR:-/tmp}/quillmarsh-release.XXXXXX")
trap 'rm -rf "$work"' EXIT
clone=$work/Quillmarsh
git clone --quiet --no-checkout "$root" "$clone"
git -C "$clone" -c advice.detachedHead=false checkout --quiet --detach "$commit"

version=$(sed -n 's/^project(Quillmarsh VERSION \([0-9.]*\) .*/\1/p' "$clone/CMakeLists.txt")
if [ -z "$version" ]; then
    echo "release: no project(Quillmarsh VERSION ...) in CMakeLists.txt" >&2
    exit 1
fi
tags=$(git tag --points-at "$commit" --list 'v*')
if [ -n "$tags" ] && ! grep -qxF "v$version" <<<"$tags"; then
    echo "release: the commit is tagged $(echo $tags) but its version is $version" >&2
    exit 1
fi

echo "release: building $version ($commit) in a clean clone"
if ! (cd "$clone" && cmake --preset windows && cmake --build --preset windows -j "$(nproc)" --target Quillmarsh) \
    >"$work/build.log" 2>&1; then
    echo "release: the build failed:" >&2
    tail -n 30 "$work/build.log" >&2
    exit 1
fi

# The players' text names the zip they downloaded.
sed "s/Quillmarsh-VERSION\.zip/Quillmarsh-$version.zip/g" "$clone/docs/PLAYERS.txt" >"$work/README.txt"
entries=("Quillmarsh.exe=$clone/build/windows/bin/Quillmarsh.exe" "README.txt=$work/README.txt")
licence=
for name in LICENSE LICENSE.txt LICENSE.md COPYING COPYING.txt; do
    if [ -f "$clone/$name" ]; then
        licence=$name
        entries+=("$name=$clone/$name")
        break
    fi
done

zip=Quillmarsh-$version.zip
rm -rf dist
mkdir dist
# Every entry dated by the commit, so the zip is the same from every clone.
python3 "$clone/tools/make_release_zip.py" "dist/$zip" "$(git log -1 --format=%ct "$commit")" "${entries[@]}"
{
    sha256sum "dist/$zip" | sed 's| dist/| |'
    (cd "$clone/build/windows/bin" && sha256sum Quillmarsh.exe)
} >dist/SHA256SUMS
{
    echo "commit $commit"
    echo "version $version"
    echo "compiler $(x86_64-w64-mingw32-g++-posix --version | head -n 1)"
    echo "linker $(x86_64-w64-mingw32-ld --version | head -n 1)"
    echo "resource compiler $(x86_64-w64-mingw32-windres --version | head -n 1)"
    echo "cmake $(cmake --version | head -n 1)"
    echo "ninja $(ninja --version)"
    # The Python that drew the icon, whose zlib compressed its PNG image.
    python=$(sed -n 's/^_Python3_EXECUTABLE:INTERNAL=//p' "$clone/build/windows/CMakeCache.txt")
    echo "python ${python:-python3} $("${python:-python3}" -c 'import sys, zlib
print(sys.version.split()[0], "zlib", zlib.ZLIB_RUNTIME_VERSION)')"
    if command -v dpkg-query >/dev/null 2>&1; then
        dpkg-query -W -f='package ${Package} ${Version}\n' g++-mingw-w64-x86-64-posix mingw-w64-x86-64-dev \
            binutils-mingw-w64-x86-64 2>/dev/null || true
    fi
} >dist/BUILDINFO

echo "release: dist/$zip"
python3 -m zipfile -l "dist/$zip"
[ -n "$licence" ] || echo "release: the project has no licence file (LICENSE, COPYING); the zip holds none"
echo "release: dist/SHA256SUMS"
cat dist/SHA256SUMS
