object FImpresionEtiquetas: TFImpresionEtiquetas
  Left = 0
  Top = 0
  Caption = 'FImpresionEtiquetas'
  ClientHeight = 516
  ClientWidth = 788
  Font.Charset = DEFAULT_CHARSET
  Font.Color = clWindowText
  Font.Height = -11
  Font.Name = 'MS Sans Serif'
  Font.Style = [fsBold]
  OnCreate = FormCreate
  OnDestroy = FormDestroy
  object QuickRep: TQuickRep
    Width = 794
    Height = 1123
    BeforePrint = QuickRepBeforePrint
    DataSet = FEtiquetasLIB.Memdata
    Hint = '37'#44'5'
    Functions.Strings = (
      'PAGENUMBER'
      'COLUMNNUMBER'
      'REPORTTITLE')
    Functions.DATA = (
      '0'
      '0'
      #39#39)
    Page.Columns = 3
    Page.Orientation = poPortrait
    Page.PaperSize = A4
    Page.Values = (
      0.0
      2970.0
      0.0
      2100.0
      0.0
      0.0
      0.0)
    ReportTitle = 'Estanter'#237'a 70x35'
    Units = MM
    object DetailBand: TQRBand
      Size.Values = (
        350.0
        700.0)
      BandType = rbDetail
      object Nombre: TQRDBText
        Size.Values = (
          40.0
          0.0
          0.0
          300.0)
        AutoSize = False
        DataSet = FEtiquetasLIB.Memdata
        DataField = 'NOMBRE'
      end
      object Precio: TQRExpr
        Tag = 1
        Size.Values = (
          40.0
          310.0
          0.0
          300.0)
        AutoSize = False
        Expression = 'TARIFA1'
        Mask = '#,##0.00 '#8364
      end
      object Codigo: TQRDBText
        Tag = 2
        Size.Values = (
          60.0
          0.0
          50.0
          600.0)
        Font.Name = 'EAN-13 Half Height'
        DataSet = FEtiquetasLIB.Memdata
        DataField = 'CODIGO_'
      end
    end
  end
end
