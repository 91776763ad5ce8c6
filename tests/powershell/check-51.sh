#!/usr/bin/env bash
# The program's three scripts, as it builds and fills them, hold nothing newer than
# Windows PowerShell 5.1 (Test-WindowsPowerShell51.ps1 walks PowerShell's syntax tree).
#   check-51.sh FILL_APP_SCRIPTS FOLDER
set -euo pipefail
source "$(dirname "$0")/lib.sh"
fill=$1
folder=$2
rm -rf "$folder"
mkdir -p "$folder"
"$fill" "$folder"
inventory_script_text >"$folder/inventory.ps1"
"$PWSH" -NoProfile -NonInteractive -File "$POWERSHELL_TESTS/Test-WindowsPowerShell51.ps1" "$folder"/*.ps1
