#!/usr/bin/env bash
# The Store app scripts as the program fills them must parse as PowerShell.
#   check-app-scripts.sh FILL_APP_SCRIPTS FOLDER
set -euo pipefail
fill=$1
folder=$2
rm -rf "$folder"
mkdir -p "$folder"
"$fill" "$folder"
count=$(find "$folder" -name '*.ps1' | wc -l)
[ "$count" = 21 ] || { echo "expected 21 filled scripts, found $count" >&2; exit 1; }
"${PS_SYNTAX_CHECK:-/work/shared/tools/ps-syntax-check}" "$folder"/*.ps1
echo "$count filled Store app scripts parse"
