object FImpresionEtiquetas: TFImpresionEtiquetas
  Left = 192
  Top = 114
  Caption = 'FImpresionEtiquetas'
  ClientHeight = 516
  ClientWidth = 788
  Color = clBtnFace
  Font.Charset = DEFAULT_CHARSET
  Font.Color = clWindowText
  Font.Height = -11
  Font.Name = 'MS Sans Serif'
  Font.Style = []
  OldCreateOrder = False
  OnCreate = FormCreate
  OnDestroy = FormDestroy
  PixelsPerInch = 96
  TextHeight = 13
  object QuickRep: TQuickRep
    Left = 0
    Top = 0
    Width = 794
    Height = 1123
    BeforePrint = QuickRepBeforePrint
    DataSet = FEtiquetasLIB.Memdata
    Font.Charset = DEFAULT_CHARSET
    Font.Color = clWindowText
    Font.Height = -13
    Font.Name = 'Arial'
    Font.Style = []
    Functions.Strings = (
      'PAGENUMBER'
      'COLUMNNUMBER'
      'REPORTTITLE')
    Functions.DATA = (
      '0'
      '0'
      #39#39)
    Hint = '37'
    Options = [FirstPageHeader, LastPageFooter]
    Page.Columns = 3
    Page.Orientation = poPortrait
    Page.PaperSize = A4
    Page.Values = (
      5.000000
      2970.000000
      5.000000
      2100.000000
      0.000000
      0.000000
      0.000000)
    PrinterSettings.Copies = 1
    PrintIfEmpty = True
    ReportTitle = 'Articulos 70x37'
    Units = MM
    object DetailBand: TQRBand
      Left = 0
      Top = 0
      Width = 265
      Height = 140
      BeforePrint = DetailBandBeforePrint
      Color = clWhite
      Size.Values = (
        370.000000
        700.000000)
      BandType = rbDetail
      object Codigo: TQRDBText
        Left = 11
        Top = 8
        Width = 113
        Height = 17
        Size.Values = (
          45.000000
          30.000000
          20.000000
          300.000000)
        Alignment = taLeftJustify
        AutoSize = False
        AutoStretch = False
        Color = clWhite
        DataSet = FEtiquetasLIB.Memdata
        DataField = 'CODIGO_ARTICULO'
        Font.Charset = DEFAULT_CHARSET
        Font.Color = clBlack
        Font.Height = -11
        Font.Name = 'DejaVu Sans'
        Font.Style = [fsBold]
        ParentFont = False
        Transparent = True
        WordWrap = False
        FontSize = 8
      end
      object Precio: TQRDBText
        Tag = 3
        Left = 125
        Top = 6
        Width = 129
        Height = 23
        Size.Values = (
          60.000000
          330.000000
          15.000000
          340.000000)
        Alignment = taRightJustify
        AutoSize = False
        AutoStretch = False
        Color = clWhite
        DataSet = FEtiquetasLIB.Memdata
        DataField = 'I_M_P_TARIFA1'
        Font.Charset = DEFAULT_CHARSET
        Font.Color = clBlack
        Font.Height = -17
        Font.Name = 'DejaVu Sans'
        Font.Style = [fsBold]
        ParentFont = False
        Transparent = True
        WordWrap = False
        FontSize = 13
      end
      object Nombre: TQRDBText
        Left = 11
        Top = 28
        Width = 242
        Height = 30
        Size.Values = (
          80.000000
          30.000000
          75.000000
          640.000000)
        Alignment = taLeftJustify
        AutoSize = False
        AutoStretch = False
        Color = clWhite
        DataSet = FEtiquetasLIB.Memdata
        DataField = 'NOMBRE_ARTICULO'
        Font.Charset = DEFAULT_CHARSET
        Font.Color = clBlack
        Font.Height = -12
        Font.Name = 'DejaVu Sans'
        Font.Style = []
        ParentFont = False
        Transparent = True
        WordWrap = True
        FontSize = 9
      end
      object CodigoBarras: TQRDBText
        Tag = 2
        Left = 53
        Top = 60
        Width = 159
        Height = 74
        Size.Values = (
          195.000000
          140.000000
          160.000000
          420.000000)
        Alignment = taCenter
        AutoSize = False
        AutoStretch = False
        Color = clWhite
        DataSet = FEtiquetasLIB.Memdata
        DataField = 'C_B_CODIGO_BARRAS'
        Font.Charset = DEFAULT_CHARSET
        Font.Color = clBlack
        Font.Height = -37
        Font.Name = 'EAN-13 Half Height'
        Font.Style = []
        ParentFont = False
        Transparent = True
        WordWrap = False
        FontSize = 28
      end
    end
  end
end
