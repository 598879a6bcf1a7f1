#!/usr/bin/env bash
# Ostrevan on the sample invoice reports: makes one report of each kind and
# their list in a temporary base folder, runs the program on the offscreen
# platform (tools/ostrevan-demo presses "Cerrar" once the batch is over),
# then shows the log and what is left on disk.
set -euo pipefail
build=${BUILD:-build/release}
root=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

export QT_QPA_PLATFORM=offscreen
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"
export REPORT_DATASOURCE_DIR="$root/tools/makereports/datasources"
mkdir -p "$work/base" "$work/formatos"
list=$("$build/makereports" "$work/formatos")
echo "list file: $list"
sed 's/\r$//' "$list" | sed 's/^/  /'

"$build/ostrevan-demo" "$work/base" "$list"

echo "log ($work/base/log/rpts_verifactu.log, Windows-1252, CR LF):"
iconv -f WINDOWS-1252 -t UTF-8 "$work/base/log/rpts_verifactu.log" | sed 's/\r$//' | sed 's/^/  /'
echo "files after the run:"
(cd "$work/formatos" && ls -1 | sed 's/^/  /')
if [ -e "$list" ]; then echo "the list file is still there"; exit 1; fi
echo "the list file is gone"
