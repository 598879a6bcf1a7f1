/*
 * Describes, for text form files, the published properties of the report engine's classes, in one
 * registration pass that runs once per process. Each TClassBuilder names a class and the
 * description it extends, adds properties in chain order with their accessors, default value and
 * storing rule, and is then registered; a parent named from this file is registered before any
 * class that names it. Ident tables give the names an enumeration property may take, and the list
 * helpers turn doubles and strings into form values and back, raising EReadError at the first item
 * of the wrong kind. Properties added with Kept are accepted under their name and kind without
 * being tied to a member of the object.
 */
#include "platform/report/ReportStreaming.h"

#include "platform/classes/EReadError.h"
#include "platform/classes/TClassInfo.h"
#include "platform/classes/TStringList.h"
#include "platform/classes/TStrings.h"
#include "platform/data/TDataSet.h"
#include "platform/report/TQRBand.h"
#include "platform/report/TQRChildBand.h"
#include "platform/report/TQRCompositeReport.h"
#include "platform/report/TQRDBImage.h"
#include "platform/report/TQRDBRichText.h"
#include "platform/report/TQRDBText.h"
#include "platform/report/TQRExpr.h"
#include "platform/report/TQRExprMemo.h"
#include "platform/report/TQRGroup.h"
#include "platform/report/TQRImage.h"
#include "platform/report/TQRLabel.h"
#include "platform/report/TQRMemo.h"
#include "platform/report/TQRRichText.h"
#include "platform/report/TQRShape.h"
#include "platform/report/TQRStringsBand.h"
#include "platform/report/TQRSubDetail.h"
#include "platform/report/TQRSysData.h"
#include "platform/report/TQuickRep.h"

namespace {

using E = TIdentMap;

// Names a BandType may take. It is built on the first call and shared after that, as are the other
// tables below, because the language initialises a function-local static only once.
const E& BandTypeIdents() {
  static const E m =
      E::Enumeration({"rbTitle", "rbPageHeader", "rbDetail", "rbPageFooter", "rbSummary", "rbGroupHeader",
                      "rbGroupFooter", "rbSubDetail", "rbColumnHeader", "rbOverlay", "rbChild"});
  return m;
}
const E& UnitIdents() {
  static const E m = E::Enumeration({"MM", "Inches", "Pixels", "Characters", "Native"});
  return m;
}
// Used both by TQRPage's PaperSize and by the PaperSize that TQRPrinterSettings keeps.
const E& PaperIdents() {
  static const E m =
      E::Enumeration({"Default",   "Letter", "LetterSmall", "Tabloid", "Ledger", "Legal",  "Statement",
                      "Executive", "A3",     "A4",          "A4Small", "A5",     "B4",     "B5",
                      "Folio",     "Quarto", "qr10X14",     "qr11X17", "Note",   "Env9",   "Env10",
                      "Env11",     "Env12",  "Env14",       "CSheet",  "DSheet", "ESheet", "Custom"});
  return m;
}
// Shared, like PaperIdents, by TQRPage and by the Orientation kept on TQRPrinterSettings.
const E& OrientationIdents() {
  static const E m = E::Enumeration({"poPortrait", "poLandscape"});
  return m;
}
const E& BinIdents() {
  static const E m =
      E::Enumeration({"First", "Upper", "Lower", "Middle", "Manual", "Envelope", "EnvManual", "Auto",
                      "Tractor", "SmallFormat", "LargeFormat", "LargeCapacity", "Cassette", "Last"});
  return m;
}
// These are set members rather than single values: TQuickRep and TQRCompositeReport read Options
// through Set, whose setter gets a std::int64_t that it casts straight to TQuickRepOptions.
const E& OptionIdents() {
  static const E m = E::Enumeration({"FirstPageHeader", "LastPageFooter", "Compression"});
  return m;
}
const E& ZoomIdents() {
  static const E m = E::Enumeration({"qrZoomToFit", "qrZoomToWidth", "qrZoomOther"});
  return m;
}
const E& SaveTypeIdents() {
  static const E m = E::Enumeration(
      {"stQRP", "stPDF", "stHTML", "stXLS", "stRTF", "stTXT", "stCSV", "stWMF", "stJPG", "stBMP"});
  return m;
}
const E& SysDataIdents() {
  static const E m = E::Enumeration({"qrsTime", "qrsDate", "qrsDateTime", "qrsPageNumber", "qrsReportTitle",
                                     "qrsDetailCount", "qrsDetailNo"});
  return m;
}
// Passed only to the PrintOrder that TQRChildBand keeps; no member of the band takes it.
const E& ChildBandOrderIdents() {
  static const E m = E::Enumeration({"cboAfterParent", "cboBeforeParent"});
  return m;
}
const E& ShapeIdents() {
  static const E m = E::Enumeration({"qrsRectangle", "qrsCircle", "qrsVertLine", "qrsHorLine",
                                     "qrsTopAndBottom", "qrsRightAndLeft", "qrsRoundRect", "qrsBandHeight"});
  return m;
}

// Turns each double into a Float form value, keeping the order; an empty vector gives an empty
// list.
std::vector<TFormValue> FloatsToList(const std::vector<double>& values) {
  std::vector<TFormValue> out;
  out.reserve(values.size());
  for (double v : values) {
    // Made in place: a value is large, and a moved one still has to be destroyed.
    TFormValue& item = out.emplace_back();
    item.Kind = TValueKind::Float;
    item.Float = v;
  }
  return out;
}

// Reads a number list back. Float items pass through and Integer items are widened, so a list of 1
// and 2.5 gives {1.0, 2.5}. Any other kind raises EReadError with that item's line, and the read
// stops there.
std::vector<double> ListToFloats(const std::vector<TFormValue>& list) {
  std::vector<double> out;
  out.reserve(list.size());
  for (const TFormValue& v : list) {
    if (v.Kind == TValueKind::Float)
      out.push_back(v.Float);
    else if (v.Kind == TValueKind::Integer)
      out.push_back(static_cast<double>(v.Int));
    else
      throw EReadError("Number expected in the list", v.Line);
  }
  return out;
}

// Each text becomes a String form value, in order.
std::vector<TFormValue> TextsToList(const std::vector<UnicodeString>& texts) {
  std::vector<TFormValue> out;
  for (const UnicodeString& t : texts) out.push_back(TFormValue::OfString(t));
  return out;
}

std::vector<UnicodeString> ListToTexts(const std::vector<TFormValue>& list) {
  std::vector<UnicodeString> out;
  for (const TFormValue& v : list) {
    // Only String items are accepted. The first item of another kind raises EReadError with its
    // line, so the caller's setter is never reached with a half-read list.
    if (v.Kind != TValueKind::String) throw EReadError("String expected in the list", v.Line);
    out.push_back(v.Str);
  }
  return out;
}

// Accessors for enumerations that the builder cannot deduce from overloads.
#define ENUM_SET(Class, Setter, Type) [](Class& o, int v) { o.Setter(static_cast<Type>(v)); }

// Label-like controls share these, in this order.
template <typename T>
void Alignment(TClassBuilder<T>& b) {
  // Alignment's setter is a lambda doing what ENUM_SET does. This helper returns nothing, so
  // callers resume their chain from b.
  b.Enum("Alignment", AlignmentIdents(), &T::Alignment,
         [](T& o, int v) { o.SetAlignment(static_cast<TAlignment>(v)); });
}

// A reading order of its own is written only without ParentBiDiMode (a file
// that gives one clears it, as the class library's controls do).
template <typename T>
TClassBuilder<T>& BiDiMode(TClassBuilder<T>& b) {
  // StoredIf applies to the property just added, here BiDiMode, which is therefore written only
  // while ParentBiDiMode is false; ParentBiDiMode itself defaults to true. The builder is returned
  // so the caller's chain can go on.
  return b.Enum("BiDiMode", BiDiModeIdents(), &T::BiDiMode, ENUM_SET(T, SetBiDiMode, TBiDiMode))
      .StoredIf([](const T& o) { return !o.ParentBiDiMode(); })
      .Bool("ParentBiDiMode", &T::ParentBiDiMode, &T::SetParentBiDiMode, true);
}
// The same on controls that have no meaning for it.
template <typename T>
TClassBuilder<T>& KeptBiDiMode(TClassBuilder<T>& b) {
  // Both names are accepted with their kinds and held, BiDiMode with the same ident table as
  // above, but neither is tied to a member of the control.
  return b.Kept("BiDiMode", TPropKind::Enumeration, &BiDiModeIdents())
      .Kept("ParentBiDiMode", TPropKind::Boolean);
}

// A font of its own is written only without ParentFont; a file that sets
// any font property gives the control its own font, as the class library's
// controls take one whenever their font changes.
template <typename T>
TClassBuilder<T>& FontProp(TClassBuilder<T>& b) {
  // The Font sub-properties are read into the control's own TFont through the reference accessor.
  // StoredIf writes the font only while ParentFont is false, and after any one sub-property is
  // read the control's ParentFont is set to false. Callers add ParentFont, with default true,
  // further down the same chain.
  return b.Object("Font", [](T& o) -> TFont& { return o.Font(); })
      .StoredIf([](const T& o) { return !o.ParentFont(); })
      .AfterSubProperty([](T& o) { o.SetParentFont(false); });
}

}  // namespace

// The flag is set before any work, so a second call returns at once. RegisterClassesStreaming is
// called ahead of every description here; these descriptions name TPersistent, TControl and
// TComponent as parents, and this function does not register those.
void RegisterReportStreaming() {
  static bool done = false;
  if (done) return;
  done = true;
  RegisterClassesStreaming();

  // Whatever a later report engine keeps there, as it gave it.
  TClassBuilder<TKeptObject>("TQRImageTableInfo", "TPersistent").AcceptAnyProperty().Register();

  // Across these builders, the value after the accessors is the default (psSolid and 1 here);
  // std::nullopt passes none.
  TClassBuilder<TQRFrame>("TQRFrame", "TPersistent")
      .Color("Color", &TQRFrame::Color, &TQRFrame::SetColor)
      .Bool("DrawTop", &TQRFrame::DrawTop, &TQRFrame::SetDrawTop)
      .Bool("DrawBottom", &TQRFrame::DrawBottom, &TQRFrame::SetDrawBottom)
      .Bool("DrawLeft", &TQRFrame::DrawLeft, &TQRFrame::SetDrawLeft)
      .Bool("DrawRight", &TQRFrame::DrawRight, &TQRFrame::SetDrawRight)
      .Enum("Style", PenStyleIdents(), &TQRFrame::Style, ENUM_SET(TQRFrame, SetStyle, TPenStyle), psSolid)
      .Int("Width", &TQRFrame::Width, &TQRFrame::SetWidth, 1)
      .Register();

  // A StoredIf that always answers true writes Values for every size, whatever numbers it holds.
  // On reading, the list goes through ListToFloats, so integers are accepted too.
  TClassBuilder<TQRSize>("TQRSize", "TPersistent")
      .List(
          "Values", [](const TQRSize& s) { return FloatsToList(s.Values()); },
          [](TQRSize& s, const std::vector<TFormValue>& v) { s.SetValues(ListToFloats(v)); })
      .Defined()
      .StoredIf([](const TQRSize&) { return true; })
      .Register();

  // Values is written always, as on TQRSize. Continuous is kept: it is accepted as a Boolean and
  // held, with no member of the page behind it.
  TClassBuilder<TQRPage>("TQRPage", "TPersistent")
      .Int("Columns", &TQRPage::Columns, &TQRPage::SetColumns, std::nullopt)
      .Kept("Continuous", TPropKind::Boolean)
      .Enum("Orientation", OrientationIdents(), &TQRPage::Orientation,
            ENUM_SET(TQRPage, SetOrientation, TPrinterOrientation))
      .Enum("PaperSize", PaperIdents(), &TQRPage::PaperSize, ENUM_SET(TQRPage, SetPaperSize, TQRPaperSize))
      .List(
          "Values", [](const TQRPage& s) { return FloatsToList(s.Values()); },
          [](TQRPage& s, const std::vector<TFormValue>& v) { s.SetValues(ListToFloats(v)); })
      .Defined()
      .StoredIf([](const TQRPage&) { return true; })
      .Register();

  using PS = TQRPrinterSettings;
  // The last three Kept entries take no accessor. Orientation and PaperSize use the same ident
  // tables as TQRPage, so they read with the same names as a page does.
  TClassBuilder<PS>("TQRPrinterSettings", "TPersistent")
      .Int("Copies", &PS::Copies, &PS::SetCopies, std::nullopt)
      .Enum("OutputBin", BinIdents(), &PS::OutputBin, ENUM_SET(PS, SetOutputBin, TQRBin))
      .Bool("Duplex", &PS::Duplex, &PS::SetDuplex)
      .Int("FirstPage", &PS::FirstPage, &PS::SetFirstPage, std::nullopt)
      .Int("LastPage", &PS::LastPage, &PS::SetLastPage, std::nullopt)
      .Bool("UseStandardprinter", &PS::UseStandardPrinter, &PS::SetUseStandardPrinter)
      .Bool("UseCustomBinCode", &PS::UseCustomBinCode, &PS::SetUseCustomBinCode)
      .Int("CustomBinCode", &PS::CustomBinCode, &PS::SetCustomBinCode, std::nullopt)
      .Int("ExtendedDuplex", &PS::ExtendedDuplex, &PS::SetExtendedDuplex, std::nullopt)
      .Bool("UseCustomPaperCode", &PS::UseCustomPaperCode, &PS::SetUseCustomPaperCode)
      .Int("CustomPaperCode", &PS::CustomPaperCode, &PS::SetCustomPaperCode, std::nullopt)
      .Bool("PrintMetaFile", &PS::PrintMetaFile, &PS::SetPrintMetaFile)
      .Int("PrintQuality", &PS::PrintQuality, &PS::SetPrintQuality, std::nullopt)
      .Int("Collate", &PS::Collate, &PS::SetCollate, std::nullopt)
      .Int("ColorOption", &PS::ColorOption, &PS::SetColorOption, std::nullopt)
      .Kept("MemoryLimit", TPropKind::Integer)
      // A composite report's own page.
      .Kept("Orientation", TPropKind::Enumeration, &OrientationIdents())
      .Kept("PaperSize", TPropKind::Enumeration, &PaperIdents())
      .Register();

  // Strings and DATA are two string lists, each always written, and they are read into Names and
  // Data separately; a non-string item in either raises EReadError.
  TClassBuilder<TQRFunctionList>("TQRFunctionList", "TPersistent")
      .List(
          "Strings", [](const TQRFunctionList& f) { return TextsToList(f.Names()); },
          [](TQRFunctionList& f, const std::vector<TFormValue>& v) { f.SetNames(ListToTexts(v)); })
      .Defined()
      .StoredIf([](const TQRFunctionList&) { return true; })
      .List(
          "DATA", [](const TQRFunctionList& f) { return TextsToList(f.Data()); },
          [](TQRFunctionList& f, const std::vector<TFormValue>& v) { f.SetData(ListToTexts(v)); })
      .Defined()
      .StoredIf([](const TQRFunctionList&) { return true; })
      .Register();

  // Base of the report and its bands; Enabled defaults to true. AlignWithMargins and Margins are
  // accepted and held, Margins as an object of the class TMargins, but neither reaches the panel.
  TClassBuilder<TQRBasePanel>("TQRBasePanel", "TControl")
      .Bool("Enabled", &TQRBasePanel::Enabled, &TQRBasePanel::SetEnabled, true)
      // Later versions of the class library publish them on every control.
      .Kept("AlignWithMargins", TPropKind::Boolean)
      .KeptObject("Margins", "TMargins")
      .Register();

  // ---- the report ----
  {
    using R = TQuickRep;
    TClassBuilder<R> b("TQuickRep", "TQRBasePanel");
    // Frame, Font, Functions, Page and PrinterSettings are sub-objects reached by reference, so
    // their properties are read into the report's own instances. Description is held in a fresh
    // TStringList that the lambda makes, not in the report.
    b.Creatable()
        .Object("Frame", [](R& o) -> TQRFrame& { return o.Frame(); })
        .Event("AfterPrint", &R::AfterPrint)
        .Event("AfterPreview", &R::AfterPreview)
        .Event("BeforePrint", &R::BeforePrint)
        .Reference<TDataSet>("DataSet", &R::DataSet, &R::SetDataSet)
        .KeptObject("Description", [] { return std::make_unique<TStringList>(); })
        .Object("Font", [](R& o) -> TFont& { return o.Font(); })
        .Object("Functions", [](R& o) -> TQRFunctionList& { return o.Functions(); })
        .Event("OnEndPage", &R::OnEndPage)
        .Event("OnStartPage", &R::OnStartPage)
        .Event("OnNeedData", &R::OnNeedData)
        .Event("OnPreview", &R::OnPreview)
        .Set("Options", OptionIdents(), &R::Options,
             [](R& o, std::int64_t v) { o.SetOptions(static_cast<TQuickRepOptions>(v)); })
        .Object("Page", [](R& o) -> TQRPage& { return o.Page(); })
        .Object("PrinterSettings", [](R& o) -> TQRPrinterSettings& { return o.PrinterSettings(); })
        .Bool("PrintIfEmpty", &R::PrintIfEmpty, &R::SetPrintIfEmpty)
        .Str("ReportTitle", &R::ReportTitle, &R::SetReportTitle)
        .Kept("ShowingPreview", TPropKind::Boolean)
        .Kept("ShowProgress", TPropKind::Boolean)
        .Bool("SnapToGrid", &R::SnapToGrid, &R::SetSnapToGrid)
        .Enum("Units", UnitIdents(), &R::Units, ENUM_SET(R, SetUnits, TQRUnit))
        .Int("Zoom", &R::Zoom, &R::SetZoom, std::nullopt)
        .Enum("PrevFormStyle", FormStyleIdents(), &R::PrevFormStyle,
              ENUM_SET(R, SetPrevFormStyle, TFormStyle))
        .Enum("PreviewInitialState", WindowStateIdents(), &R::PreviewInitialState,
              ENUM_SET(R, SetPreviewInitialState, TWindowState))
        .Int("PreviewWidth", &R::PreviewWidth, &R::SetPreviewWidth, 500)
        .Int("PreviewHeight", &R::PreviewHeight, &R::SetPreviewHeight, 500)
        .Bool("PrevShowThumbs", &R::PrevShowThumbs, &R::SetPrevShowThumbs, true)
        .Bool("PrevShowSearch", &R::PrevShowSearch, &R::SetPrevShowSearch, true)
        .Enum("PrevInitialZoom", ZoomIdents(), &R::PrevInitialZoom,
              ENUM_SET(R, SetPrevInitialZoom, TQRZoomState))
        .Enum("PreviewDefaultSaveType", SaveTypeIdents(), &R::PreviewDefaultSaveType,
              ENUM_SET(R, SetPreviewDefaultSaveType, TQRSaveType))
        .Int("PreviewLeft", &R::PreviewLeft, &R::SetPreviewLeft, std::nullopt)
        .Int("PreviewTop", &R::PreviewTop, &R::SetPreviewTop, std::nullopt)
        .Register();
  }

  // ---- bands ----
  {
    using B = TQRCustomBand;
    // The builder is named because FontProp, a function template, has to be put into the chain
    // between calls.
    TClassBuilder<B> b("TQRCustomBand", "TQRBasePanel");
    b.Object("Frame", [](B& o) -> TQRFrame& { return o.Frame(); })
        .Event("AfterPrint", &B::AfterPrint)
        .Bool("AlignToBottom", &B::AlignToBottom, &B::SetAlignToBottom)
        .Event("BeforePrint", &B::BeforePrint)
        .Color("Color", &B::Color, &B::SetColor)
        .Bool("TransparentBand", &B::TransparentBand, &B::SetTransparentBand);
    // ParentFont comes after the font in the chain. Size is read into the band's own TQRSize, and
    // LinkBand refers to another band.
    FontProp(b)
        .Bool("ForceNewColumn", &B::ForceNewColumn, &B::SetForceNewColumn)
        .Bool("ForceNewPage", &B::ForceNewPage, &B::SetForceNewPage)
        .Bool("ParentFont", &B::ParentFont, &B::SetParentFont, true)
        .Reference<TQRCustomBand>("LinkBand", &B::LinkBand, &B::SetLinkBand)
        .Object("Size", [](B& o) -> TQRSize& { return o.Size(); })
        .Bool("PreCaluculateBandHeight", &B::PreCaluculateBandHeight, &B::SetPreCaluculateBandHeight)
        .Bool("KeepOnOnePage", &B::KeepOnOnePage, &B::SetKeepOnOnePage)
        .Enum("BandType", BandTypeIdents(), &B::BandType, ENUM_SET(B, SetBandType, TQRBandType))
        .Register();
  }
  // Has no properties of its own; everything comes from TQRCustomBand.
  TClassBuilder<TQRBand>("TQRBand", "TQRCustomBand").Creatable().Register();
  // BandType is added again here with NotStored, so a child band's type is never written.
  // ParentBand refers to another band, and PrintOrder is only kept.
  TClassBuilder<TQRChildBand>("TQRChildBand", "TQRCustomBand")
      .Creatable()
      // Always a child band: its type is not written.
      .Enum("BandType", BandTypeIdents(), &TQRChildBand::BandType,
            ENUM_SET(TQRChildBand, SetBandType, TQRBandType))
      .NotStored()
      .Reference<TQRCustomBand>("ParentBand", &TQRChildBand::ParentBand, &TQRChildBand::SetParentBand)
      .Kept("PrintOrder", TPropKind::Enumeration, &ChildBandOrderIdents())
      .Register();
  // Master may refer to any TComponent, not only a band; ReprintOnNewPage defaults to false.
  TClassBuilder<TQRGroup>("TQRGroup", "TQRCustomBand")
      .Creatable()
      .Str("Expression", &TQRGroup::Expression, &TQRGroup::SetExpression)
      .Reference<TQRCustomBand>("FooterBand", &TQRGroup::FooterBand, &TQRGroup::SetFooterBand)
      .Reference<TComponent>("Master", &TQRGroup::Master, &TQRGroup::SetMaster)
      .Bool("ReprintOnNewPage", &TQRGroup::ReprintOnNewPage, &TQRGroup::SetReprintOnNewPage, false)
      .Register();
  // PrintIfEmpty defaults to true here, while the report's PrintIfEmpty is given no default.
  // PrintBefore is only kept here, whereas TQRStringsBand binds it.
  TClassBuilder<TQRSubDetail>("TQRSubDetail", "TQRCustomBand")
      .Creatable()
      .Reference<TDataSet>("DataSet", &TQRSubDetail::DataSet, &TQRSubDetail::SetDataSet)
      .Reference<TQRCustomBand>("FooterBand", &TQRSubDetail::FooterBand, &TQRSubDetail::SetFooterBand)
      .Reference<TQRCustomBand>("HeaderBand", &TQRSubDetail::HeaderBand, &TQRSubDetail::SetHeaderBand)
      .Reference<TComponent>("Master", &TQRSubDetail::Master, &TQRSubDetail::SetMaster)
      .Event("OnNeedData", &TQRSubDetail::OnNeedData)
      .Kept("PrintBefore", TPropKind::Boolean)
      .Bool("PrintIfEmpty", &TQRSubDetail::PrintIfEmpty, &TQRSubDetail::SetPrintIfEmpty, true)
      .Register();
  // Items is read into the band's own TStrings. PrintBefore, which is only kept on TQRSubDetail,
  // is a bound property here with default false.
  TClassBuilder<TQRStringsBand>("TQRStringsBand", "TQRCustomBand")
      .Creatable()
      .Object("Items", [](TQRStringsBand& o) -> TStrings& { return o.Items(); })
      .Reference<TComponent>("Master", &TQRStringsBand::Master, &TQRStringsBand::SetMaster)
      .Bool("PrintBefore", &TQRStringsBand::PrintBefore, &TQRStringsBand::SetPrintBefore, false)
      .Register();

  // ---- printable controls ----
  // Export settings and text layouts that later versions of the report
  // engine added: kept, with any of the names those versions give them.
  TClassBuilder<TQRPrintable>("TQRPrintable", "TControl")
      .Bool("Enabled", &TQRPrintable::Enabled, &TQRPrintable::SetEnabled, true)
      .Object("Frame", [](TQRPrintable& o) -> TQRFrame& { return o.Frame(); })
      .Object("Size", [](TQRPrintable& o) -> TQRSize& { return o.Size(); })
      .Kept("XLColumn", TPropKind::Integer)
      .Kept("XLNumFormat", TPropKind::Enumeration)
      // Published by later versions of the class library.
      .Kept("ParentCustomHint", TPropKind::Boolean)
      .Register();
  // Holds what every label-like class inherits. The later engines' layout and export names are
  // kept (MaxBreakChars with a value of any kind), and FontSize is bound.
  TClassBuilder<TQRCustomLabel>("TQRCustomLabel", "TQRPrintable")
      .Kept("ExportAs", TPropKind::Enumeration)
      .Kept("FullJustify", TPropKind::Boolean)
      .KeptAnyValue("MaxBreakChars")
      .Kept("VerticalAlignment", TPropKind::Enumeration)
      .Kept("WrapStyle", TPropKind::Enumeration)
      .Int("FontSize", &TQRCustomLabel::FontSize, &TQRCustomLabel::SetFontSize, std::nullopt)
      .Defined()
      .Register();

  {
    using L = TQRLabel;
    // Label classes follow one order: Alignment, the AlignToBand and Auto flags, BiDiMode, then
    // FontProp with ParentFont after it. The helpers split the chain, so it resumes either from b
    // or from the builder they return.
    TClassBuilder<L> b("TQRLabel", "TQRCustomLabel");
    b.Creatable();
    Alignment(b);
    b.Bool("AlignToBand", &L::AlignToBand, &L::SetAlignToBand)
        .Bool("AutoSize", &L::AutoSize, &L::SetAutoSize)
        .Bool("AutoStretch", &L::AutoStretch, &L::SetAutoStretch);
    // Caption is added on the builder that BiDiMode returns, so it comes after ParentBiDiMode.
    BiDiMode(b).Str("Caption", &L::Caption, &L::SetCaption).Color("Color", &L::Color, &L::SetColor);
    FontProp(b)
        .Event("OnPrint", &L::OnPrint)
        .Bool("ParentFont", &L::ParentFont, &L::SetParentFont, true)
        .Bool("Transparent", &L::Transparent, &L::SetTransparent)
        .Bool("WordWrap", &L::WordWrap, &L::SetWordWrap)
        .Register();
  }
  {
    using L = TQRDBText;
    // Follows TQRLabel, with DataSet and DataField where Caption stands and a Mask after the font.
    TClassBuilder<L> b("TQRDBText", "TQRCustomLabel");
    b.Creatable();
    Alignment(b);
    b.Bool("AlignToBand", &L::AlignToBand, &L::SetAlignToBand)
        .Bool("AutoSize", &L::AutoSize, &L::SetAutoSize)
        .Bool("AutoStretch", &L::AutoStretch, &L::SetAutoStretch);
    BiDiMode(b)
        .Color("Color", &L::Color, &L::SetColor)
        .Reference<TDataSet>("DataSet", &L::DataSet, &L::SetDataSet)
        .Str("DataField", &L::DataField, &L::SetDataField);
    FontProp(b)
        .Str("Mask", &L::Mask, &L::SetMask)
        .Event("OnPrint", &L::OnPrint)
        .Bool("ParentFont", &L::ParentFont, &L::SetParentFont, true)
        .Bool("Transparent", &L::Transparent, &L::SetTransparent)
        .Bool("WordWrap", &L::WordWrap, &L::SetWordWrap)
        .Register();
  }
  {
    using L = TQRExpr;
    // Here Color comes after the font rather than before it as in TQRLabel. Master may be any
    // TComponent, and Expression and Mask close the chain.
    TClassBuilder<L> b("TQRExpr", "TQRCustomLabel");
    b.Creatable();
    Alignment(b);
    b.Bool("AlignToBand", &L::AlignToBand, &L::SetAlignToBand)
        .Bool("AutoSize", &L::AutoSize, &L::SetAutoSize)
        .Bool("AutoStretch", &L::AutoStretch, &L::SetAutoStretch);
    BiDiMode(b);
    FontProp(b)
        .Color("Color", &L::Color, &L::SetColor)
        .Reference<TComponent>("Master", &L::Master, &L::SetMaster)
        .Event("OnPrint", &L::OnPrint)
        .Bool("ParentFont", &L::ParentFont, &L::SetParentFont, true)
        .Bool("ResetAfterPrint", &L::ResetAfterPrint, &L::SetResetAfterPrint)
        .Bool("Transparent", &L::Transparent, &L::SetTransparent)
        .Bool("WordWrap", &L::WordWrap, &L::SetWordWrap)
        .Str("Expression", &L::Expression, &L::SetExpression)
        .Str("Mask", &L::Mask, &L::SetMask)
        .Register();
  }
  {
    using L = TQRSysData;
    // Has no AutoStretch or WordWrap. Data takes a SysDataIdents name, and Text is a plain string.
    TClassBuilder<L> b("TQRSysData", "TQRCustomLabel");
    b.Creatable();
    Alignment(b);
    b.Bool("AlignToBand", &L::AlignToBand, &L::SetAlignToBand)
        .Bool("AutoSize", &L::AutoSize, &L::SetAutoSize);
    BiDiMode(b)
        .Color("Color", &L::Color, &L::SetColor)
        .Enum("Data", SysDataIdents(), &L::Data, ENUM_SET(L, SetData, TQRSysDataType));
    FontProp(b)
        .Event("OnPrint", &L::OnPrint)
        .Bool("ParentFont", &L::ParentFont, &L::SetParentFont, true)
        .Str("Text", &L::Text, &L::SetText)
        .Bool("Transparent", &L::Transparent, &L::SetTransparent)
        .Register();
  }
  {
    using L = TQRMemo;
    // Lines is read into the memo's own TStrings, in place of a Caption.
    TClassBuilder<L> b("TQRMemo", "TQRCustomLabel");
    b.Creatable();
    Alignment(b);
    b.Bool("AlignToBand", &L::AlignToBand, &L::SetAlignToBand)
        .Bool("AutoSize", &L::AutoSize, &L::SetAutoSize)
        .Bool("AutoStretch", &L::AutoStretch, &L::SetAutoStretch);
    BiDiMode(b).Color("Color", &L::Color, &L::SetColor);
    FontProp(b)
        .Object("Lines", [](L& o) -> TStrings& { return o.Lines(); })
        .Bool("ParentFont", &L::ParentFont, &L::SetParentFont, true)
        .Bool("Transparent", &L::Transparent, &L::SetTransparent)
        .Bool("WordWrap", &L::WordWrap, &L::SetWordWrap)
        .Register();
  }
  {
    using L = TQRExprMemo;
    // Follows TQRMemo, plus RemoveBlankLines with default false.
    TClassBuilder<L> b("TQRExprMemo", "TQRCustomLabel");
    b.Creatable();
    Alignment(b);
    b.Bool("AlignToBand", &L::AlignToBand, &L::SetAlignToBand)
        .Bool("AutoSize", &L::AutoSize, &L::SetAutoSize)
        .Bool("AutoStretch", &L::AutoStretch, &L::SetAutoStretch);
    BiDiMode(b).Color("Color", &L::Color, &L::SetColor);
    FontProp(b)
        .Object("Lines", [](L& o) -> TStrings& { return o.Lines(); })
        .Bool("ParentFont", &L::ParentFont, &L::SetParentFont, true)
        .Bool("RemoveBlankLines", &L::RemoveBlankLines, &L::SetRemoveBlankLines, false)
        .Bool("Transparent", &L::Transparent, &L::SetTransparent)
        .Bool("WordWrap", &L::WordWrap, &L::SetWordWrap)
        .Register();
  }
  {
    using L = TQRRichText;
    // Derives from TQRPrintable rather than TQRCustomLabel, so it has no AutoSize. The reading
    // order is only kept, through KeptBiDiMode, and not bound.
    TClassBuilder<L> b("TQRRichText", "TQRPrintable");
    b.Creatable();
    Alignment(b);
    b.Bool("AutoStretch", &L::AutoStretch, &L::SetAutoStretch);
    KeptBiDiMode(b).Color("Color", &L::Color, &L::SetColor);
    FontProp(b)
        .Object("Lines", [](L& o) -> TStrings& { return o.Lines(); })
        .Bool("ParentFont", &L::ParentFont, &L::SetParentFont, true)
        .Register();
  }
  {
    using L = TQRDBRichText;
    // Follows TQRRichText, with DataField and DataSet in place of Lines.
    TClassBuilder<L> b("TQRDBRichText", "TQRPrintable");
    b.Creatable();
    Alignment(b);
    b.Bool("AutoStretch", &L::AutoStretch, &L::SetAutoStretch);
    KeptBiDiMode(b)
        .Color("Color", &L::Color, &L::SetColor)
        .Str("DataField", &L::DataField, &L::SetDataField)
        .Reference<TDataSet>("DataSet", &L::DataSet, &L::SetDataSet);
    FontProp(b).Bool("ParentFont", &L::ParentFont, &L::SetParentFont, true).Register();
  }
  // Brush and Pen are read into the shape's own objects; VertAdjust defaults to 0.
  TClassBuilder<TQRShape>("TQRShape", "TQRPrintable")
      .Creatable()
      .Object("Brush", [](TQRShape& o) -> TBrush& { return o.Brush(); })
      .Object("Pen", [](TQRShape& o) -> TPen& { return o.Pen(); })
      .Enum("Shape", ShapeIdents(), &TQRShape::Shape, ENUM_SET(TQRShape, SetShape, TShapeType))
      .Int("VertAdjust", &TQRShape::VertAdjust, &TQRShape::SetVertAdjust, 0)
      .Register();
  // AutoSize, Center and Stretch default to false. Everything from ImageStyle on is kept, with
  // TableInfo held as an object of the TQRImageTableInfo class registered at the top, which
  // accepts any property.
  TClassBuilder<TQRImage>("TQRImage", "TQRPrintable")
      .Creatable()
      .Bool("AutoSize", &TQRImage::AutoSize, &TQRImage::SetAutoSize, false)
      .Bool("Center", &TQRImage::Center, &TQRImage::SetCenter, false)
      .Object("Picture", [](TQRImage& o) -> TPicture& { return o.Picture(); })
      .Bool("Stretch", &TQRImage::Stretch, &TQRImage::SetStretch, false)
      // A table that later versions of the report engine draw in place of
      // the picture, which this one does not: kept.
      .Kept("ImageStyle", TPropKind::Enumeration)
      .KeptObject("TableFont", [] { return std::make_unique<TFont>(); })
      .KeptObject("TableFontHeader", [] { return std::make_unique<TFont>(); })
      .KeptObject("TableInfo", "TQRImageTableInfo")
      .Kept("TableFontSize", TPropKind::Integer)
      .Defined()
      .Kept("TableFontHeaderSize", TPropKind::Integer)
      .Defined()
      .Register();
  // Center defaults to true here, while TQRImage's defaults to false.
  TClassBuilder<TQRDBImage>("TQRDBImage", "TQRPrintable")
      .Creatable()
      .Bool("Center", &TQRDBImage::Center, &TQRDBImage::SetCenter, true)
      .Str("DataField", &TQRDBImage::DataField, &TQRDBImage::SetDataField)
      .Reference<TDataSet>("DataSet", &TQRDBImage::DataSet, &TQRDBImage::SetDataSet)
      .Bool("Stretch", &TQRDBImage::Stretch, &TQRDBImage::SetStretch, false)
      .Register();

  {
    using C = TQRCompositeReport;
    // Its parent is TComponent, so it has none of TQRBasePanel's properties. Options and
    // PrinterSettings use the same ident table and class as TQuickRep.
    TClassBuilder<C>("TQRCompositeReport", "TComponent")
        .Creatable()
        .Event("OnAddReports", &C::OnAddReports)
        .Event("OnFinished", &C::OnFinished)
        .Set("Options", OptionIdents(), &C::Options,
             [](C& o, std::int64_t v) { o.SetOptions(static_cast<TQuickRepOptions>(v)); })
        .Object("PrinterSettings", [](C& o) -> TQRPrinterSettings& { return o.PrinterSettings(); })
        .Str("ReportTitle", &C::ReportTitle, &C::SetReportTitle)
        .Register();
  }
}
