#!/usr/bin/env bash
# Makes a small sample host database in a temporary folder and prints the label
# data of a few articles, as the label window fills it (article and generic labels).
set -euo pipefail
build=${BUILD:-build/release}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
"$build/makehostdb" --articles 12 "$tmp/host.fdb"
echo "-- article labels (mode 0), first lines:"
"$build/labeldata" "$tmp/host.fdb" 0 "@$tmp/host.fdb.articulos.sql" > "$tmp/articulos.csv"
echo "$(($(wc -l < "$tmp/articulos.csv") - 1)) labels"
head -6 "$tmp/articulos.csv" | cut -c1-400
echo "-- generic labels (mode 1), first lines:"
"$build/labeldata" "$tmp/host.fdb" 1 "@$tmp/host.fdb.generico.sql" > "$tmp/generico.csv"
echo "$(($(wc -l < "$tmp/generico.csv") - 1)) labels"
head -6 "$tmp/generico.csv"
echo "-- a statement the database refuses:"
"$build/labeldata" "$tmp/host.fdb" 0 "select * from no_such_table" || true
