#!/usr/bin/env bash
# Pellucor as the host loads it: a sample host database and a labels folder
# with the sample article format (tools/pellucorhost/formats), the label window
# opened through ExecuteEtiquetas on the offscreen platform by tools/pellucorhost:
# once to list its formats, once to print a sheet of article labels to the PDF
# printer from row 3, column 2 (it presses "&Imprimir" and answers the
# start-cell and printer dialogs as a user does). The PDF stays in the build
# folder; its first page is scanned back with zbarimg.
set -euo pipefail
build=${BUILD:-build/release}
root=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

export QT_QPA_PLATFORM=offscreen
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"
export HOME="$work/home"
export PELLUCOR_APPDATA="$work/user" PELLUCOR_COMMON_APPDATA="$work/machine" PELLUCOR_DOCUMENTS="$work/docs"
pdfs="$(cd "$build" && pwd)/demo-labels"
rm -rf "$pdfs"
export PELLUCOR_PDF_DIR="$pdfs"
"$build/makehostdb" --articles 12 "$work/host.fdb" > /dev/null

# The host's sub-folder "\Demo" gives the labels folder machine/Demo/Etiquetas.
labels="$work/machine/Demo/Etiquetas"
mkdir -p "$labels"
cp "$root/tools/pellucorhost/formats/EtqArt_Articulos 70x37.dfm" "$labels/"
printf '[EtiquetasArt]\r\nArticulos 70x37=EtqArt_Articulos 70x37.dfm\r\n\r\n[defaults]\r\nEtiquetaArt=Articulos 70x37\r\n' \
  > "$labels/etiquetas.ini"

echo "-- the label window on the sample articles, sub-folder \\Demo:"
LC_ALL=es_ES.UTF-8 "$build/pellucorhost" --sub-folder '\Demo' --close-when-shown "$work/host.fdb" 0 "@$work/host.fdb.articulos.sql"
echo "-- article labels printed from the label window (amounts as a Spanish host shows them):"
LC_ALL=es_ES.UTF-8 "$build/pellucorhost" --sub-folder '\Demo' --print 3 2 "$work/host.fdb" 0 "@$work/host.fdb.articulos.sql"
pdf=$(find "$pdfs" -name '*.pdf' | head -1)
if [ -z "$pdf" ]; then echo "no PDF was written"; exit 1; fi
echo "PDF: $pdf"
echo "pages: $(pdfinfo "$pdf" | sed -n 's/^Pages: *//p')"
pdftoppm -r 300 -gray -png -singlefile -f 1 -l 1 "$pdf" "$work/page1"
echo "bar codes read back from page 1 (zbarimg; a code printed on several labels is read once):"
zbarimg -q "$work/page1.png" 2> /dev/null | sed 's/^/  /'
echo "-- a statement the database refuses:"
"$build/pellucorhost" --close-when-shown "$work/host.fdb" 1 "select * from no_such_table" 2>&1 || true
