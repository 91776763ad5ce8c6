#!/usr/bin/env bash
# Copies the files git would commit from this working tree, as they are now
# (changes not yet committed included, a file deleted from the tree left out),
# into DEST, which must exist.
#
#   tools/copy-tree.sh DEST
set -euo pipefail
dest=$(realpath "$1")
cd "$(dirname "$0")/.."
git ls-files -z --cached --others --exclude-standard |
    while IFS= read -r -d '' file; do
        if [ -e "$file" ] || [ -L "$file" ]; then printf '%s\0' "$file"; fi
    done |
    tar --null -T - -cf - | tar -xf - -C "$dest"
