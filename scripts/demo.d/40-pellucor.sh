#!/usr/bin/env bash
# Pellucor as the host loads it: a sample host database, a labels folder with
# one format, and the label window opened through ExecuteEtiquetas on the
# offscreen platform (tools/pellucorhost closes it once it is shown, after
# printing its list of formats).
set -euo pipefail
build=${BUILD:-build/release}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

export QT_QPA_PLATFORM=offscreen
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"
export HOME="$work/home"
export PELLUCOR_APPDATA="$work/user" PELLUCOR_COMMON_APPDATA="$work/machine" PELLUCOR_DOCUMENTS="$work/docs"
export PELLUCOR_PDF_DIR="$work/pdf"
"$build/makehostdb" --articles 12 "$work/host.fdb" > /dev/null

# The host's sub-folder "\Demo" gives the labels folder machine/Demo/Etiquetas.
labels="$work/machine/Demo/Etiquetas"
mkdir -p "$labels"
printf '[EtiquetasArt]\r\nEstanteria 70x37=EtqArt_Estanteria 70x37.dfm\r\n\r\n[defaults]\r\nEtiquetaArt=Estanteria 70x37\r\n' \
  > "$labels/etiquetas.ini"
sed 's/$/\r/' > "$labels/EtqArt_Estanteria 70x37.dfm" <<'DFM'
object FImpresionEtiquetas: TFImpresionEtiquetas
  Caption = 'FImpresionEtiquetas'
  ClientHeight = 516
  ClientWidth = 788
  OnCreate = FormCreate
  OnDestroy = FormDestroy
  object QuickRep: TQuickRep
    Width = 794
    Height = 1123
    BeforePrint = QuickRepBeforePrint
    DataSet = FEtiquetasLIB.Memdata
    Hint = '37'
    Page.Columns = 3
    Page.Orientation = poPortrait
    Page.PaperSize = A4
    Page.Values = (
      0.000000
      2970.000000
      0.000000
      2100.000000
      0.000000
      0.000000
      0.000000)
    ReportTitle = 'Estanteria 70x37'
    Units = MM
    object DetailBand: TQRBand
      Size.Values = (
        370.000000
        700.000000)
      BandType = rbDetail
      object Nombre: TQRDBText
        Size.Values = (
          40.0
          0.0
          0.0
          600.0)
        AutoSize = False
        DataSet = FEtiquetasLIB.Memdata
        DataField = 'NOMBRE_ARTICULO'
      end
    end
  end
end
DFM

echo "-- article labels of the sample articles, sub-folder \\Demo:"
"$build/pellucorhost" --sub-folder '\Demo' --close-when-shown "$work/host.fdb" 0 "@$work/host.fdb.articulos.sql"
echo "-- a statement the database refuses:"
"$build/pellucorhost" --close-when-shown "$work/host.fdb" 1 "select * from no_such_table" 2>&1 || true
