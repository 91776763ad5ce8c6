#!/usr/bin/env bash
# The release command in a repository of its own made from this working tree
# (with a licence file added): it refuses a changed tree and a tag of another
# version; a release holds the executable BUILD_DIR built, byte for byte, the
# players' text and the licence, in that order and dated by the commit, and
# SHA256SUMS checks both. The zip writer gives the same bytes whatever the
# files' own times and modes.
#
#   tests/release/release_test.sh BUILD_DIR    BUILD_DIR: a build of the windows preset
set -euo pipefail
build=$(realpath "$1")
root=$(realpath "$(dirname "$0")/../..")
work=$(mktemp -d "${TMPDIR:-/tmp}/quillmarsh-release-test.XXXXXX")
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

# --- the zip writer: the same bytes from files of other times, modes and paths ---
mkdir "$work/one" "$work/two"
printf 'first\n' >"$work/one/a" && printf 'second\n' >"$work/one/b"
cp "$work/one/a" "$work/one/b" "$work/two/"
touch -d '2001-02-03 04:05:06' "$work/one/a" && chmod 600 "$work/two/b"
zipper=$root/tools/make_release_zip.py
python3 "$zipper" "$work/one.zip" 1767225600 A.txt="$work/one/a" B.txt="$work/one/b"
(cd "$work/two" && umask 077 && TZ=XYZ-14 python3 "$zipper" ../two.zip 1767225600 A.txt=a B.txt=b)
cmp "$work/one.zip" "$work/two.zip" || fail "two zips of the same entries differ"
python3 "$zipper" "$work/early.zip" 0 A.txt="$work/one/a"
listing=$(python3 -c 'import sys, zipfile
for i in zipfile.ZipFile(sys.argv[1]).infolist(): print(i.filename, i.date_time, i.compress_type, i.external_attr)' \
    "$work/one.zip" "$work/early.zip")
[ "$listing" = $'A.txt (2026, 1, 1, 0, 0, 0) 0 2175008768\nB.txt (2026, 1, 1, 0, 0, 0) 0 2175008768' ] ||
    fail "the entries are not in order, dated 2026-01-01 00:00 UTC, stored, as plain rw-r--r-- files: $listing"
early=$(python3 -c 'import sys, zipfile; print(zipfile.ZipFile(sys.argv[1]).infolist()[0].date_time)' "$work/early.zip")
[ "$early" = "(1980, 1, 1, 0, 0, 0)" ] || fail "a time before 1980 is written as $early"
for bad in "A.txt" "=x" "A.txt=$work/missing" "A.txt=$work/one/a A.txt=$work/one/b"; do
    # shellcheck disable=SC2086
    if python3 "$zipper" "$work/bad.zip" 0 $bad 2>/dev/null; then fail "the zip writer took $bad"; fi
    [ ! -e "$work/bad.zip" ] && [ ! -e "$work/bad.zip.partial" ] || fail "the zip writer left a file for $bad"
done

# --- a repository of this tree, one commit at a known time, with a licence ---
repo=$work/Quillmarsh
mkdir "$repo"
bash "$root/tools/copy-tree.sh" "$repo"
printf 'Licence text of the test.\n' >"$repo/LICENSE"
git -C "$repo" init --quiet
git -C "$repo" add -A
GIT_COMMITTER_DATE='2026-05-04T10:20:30Z' GIT_AUTHOR_DATE='2026-05-04T10:20:30Z' \
    git -C "$repo" -c user.name=Test -c user.email=test@invalid commit --quiet -m 'The tree under test'
version=$(sed -n 's/^project(Quillmarsh VERSION \([0-9.]*\) .*/\1/p' "$repo/CMakeLists.txt")
zip=Quillmarsh-$version.zip

# Each refusal: what changes the repository, the words expected, how it is undone.
refusals=(
    "echo more >>README.md|changes that are not committed|git checkout -- README.md"
    "touch new-file.txt|changes that are not committed|rm new-file.txt"
    "git tag v0.0.0-other|is tagged v0.0.0-other but its version is $version|git tag -d v0.0.0-other"
)
for refusal in "${refusals[@]}"; do
    IFS='|' read -r change words undo <<<"$refusal"
    (cd "$repo" && eval "$change")
    status=0
    (cd "$repo" && bash tools/release.sh) >"$work/refused.log" 2>&1 || status=$?
    [ $status = 1 ] || fail "after '$change' the release ended with $status, not 1"
    grep -qF "$words" "$work/refused.log" || fail "after '$change' the release did not say '$words': $(cat "$work/refused.log")"
    [ ! -e "$repo/dist" ] || fail "after '$change' the release made dist/"
    (cd "$repo" && eval "$undo")
done

# --- the release of the commit ---
if ! (cd "$repo" && bash tools/release.sh) >"$work/release.log" 2>&1; then
    cat "$work/release.log" >&2
    echo "FAIL: the release of a clean tree failed" >&2
    exit 1
fi
dist=$repo/dist
names=$(python3 -c 'import sys, zipfile
for i in zipfile.ZipFile(sys.argv[1]).infolist(): print(i.filename, i.date_time)' "$dist/$zip")
[ "$names" = $'Quillmarsh.exe (2026, 5, 4, 10, 20, 30)\nREADME.txt (2026, 5, 4, 10, 20, 30)\nLICENSE (2026, 5, 4, 10, 20, 30)' ] ||
    fail "the zip holds, dated: $names"
mkdir "$work/unzipped"
python3 -m zipfile -e "$dist/$zip" "$work/unzipped"
cmp "$work/unzipped/Quillmarsh.exe" "$build/bin/Quillmarsh.exe" ||
    fail "the released Quillmarsh.exe differs from $build/bin/Quillmarsh.exe"
sed "s/Quillmarsh-VERSION\.zip/$zip/g" "$root/docs/PLAYERS.txt" | cmp - "$work/unzipped/README.txt" ||
    fail "README.txt is not docs/PLAYERS.txt with the zip's name"
grep -qF "certutil -hashfile $zip SHA256" "$work/unzipped/README.txt" || fail "README.txt does not name $zip"
cmp "$repo/LICENSE" "$work/unzipped/LICENSE" || fail "the licence in the zip differs"
[ "$(cut -d' ' -f3 "$dist/SHA256SUMS")" = $'Quillmarsh-'"$version"$'.zip\nQuillmarsh.exe' ] ||
    fail "SHA256SUMS names: $(cat "$dist/SHA256SUMS")"
cp "$work/unzipped/Quillmarsh.exe" "$dist/"
(cd "$dist" && sha256sum --check --strict SHA256SUMS) >/dev/null || fail "SHA256SUMS does not check: $(cat "$dist/SHA256SUMS")"
grep -qx "commit $(git -C "$repo" rev-parse HEAD)" "$dist/BUILDINFO" || fail "BUILDINFO lacks the commit"
[ -z "$(git -C "$repo" status --porcelain)" ] || fail "the release left the tree changed: $(git -C "$repo" status --short)"

if [ $failures != 0 ]; then
    echo "release: $failures checks failed; the release said:" >&2
    cat "$work/release.log" >&2
    exit 1
fi
echo "release: refusals, the zip, its listing and SHA256SUMS as expected"
