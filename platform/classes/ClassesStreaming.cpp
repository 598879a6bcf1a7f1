// Published properties of this folder's classes.
#include "platform/classes/EReadError.h"
#include "platform/classes/TBrush.h"
#include "platform/classes/TClassInfo.h"
#include "platform/classes/TCollection.h"
#include "platform/classes/TControl.h"
#include "platform/classes/TFont.h"
#include "platform/classes/TPen.h"
#include "platform/classes/TPicture.h"
#include "platform/classes/TStreamedForm.h"
#include "platform/classes/TStrings.h"

namespace {

// Set names for TFont's Style; the setter registered below keeps only the low four bits of the
// value read, one bit for each of these four names.
const TIdentMap& FontStyleIdents() {
  static const TIdentMap m = TIdentMap::Enumeration({"fsBold", "fsItalic", "fsUnderline", "fsStrikeOut"});
  return m;
}
// Backs an Enum property whose setter casts the value read straight to TFontPitch, with fpDefault
// as default, so the values this map yields must be that enum's values.
const TIdentMap& FontPitchIdents() {
  static const TIdentMap m = TIdentMap::Enumeration({"fpDefault", "fpVariable", "fpFixed"});
  return m;
}
// Backs TBrush's Style, cast to TBrushStyle on reading; BorderStyleIdents below uses the same bs
// prefix, so each property must be paired with its own map.
const TIdentMap& BrushStyleIdents() {
  static const TIdentMap m = TIdentMap::Enumeration({"bsSolid", "bsClear", "bsHorizontal", "bsVertical",
                                                     "bsFDiagonal", "bsBDiagonal", "bsCross", "bsDiagCross"});
  return m;
}
// Form BorderStyle names; the form registers bsSizeable as the default and casts the value read to
// TFormBorderStyle.
const TIdentMap& BorderStyleIdents() {
  static const TIdentMap m = TIdentMap::Enumeration(
      {"bsNone", "bsSingle", "bsSizeable", "bsDialog", "bsToolWindow", "bsSizeToolWin"});
  return m;
}
// Form Position names; PrintScaleIdents shares the po prefix, so the two maps must not be swapped
// between Position and PrintScale.
const TIdentMap& PositionIdents() {
  static const TIdentMap m =
      TIdentMap::Enumeration({"poDesigned", "poDefault", "poDefaultPosOnly", "poDefaultSizeOnly",
                              "poScreenCenter", "poDesktopCenter", "poMainFormCenter", "poOwnerFormCenter"});
  return m;
}
// Built from explicit name and value pairs rather than Enumeration, since the cursor values are
// zero and negative numbers; crSizeAll and crSize both give -22, so either name reads as the same
// value.
const TIdentMap& CursorIdents() {
  static const TIdentMap m{
      {"crDefault", 0},     {"crNone", -1},     {"crArrow", -2},    {"crCross", -3},     {"crIBeam", -4},
      {"crSizeNESW", -6},   {"crSizeNS", -7},   {"crSizeNWSE", -8}, {"crSizeWE", -9},    {"crUpArrow", -10},
      {"crHourGlass", -11}, {"crDrag", -12},    {"crNoDrop", -13},  {"crHSplit", -14},   {"crVSplit", -15},
      {"crMultiDrag", -16}, {"crSQLWait", -17}, {"crNo", -18},      {"crAppStart", -19}, {"crHelp", -20},
      {"crHandPoint", -21}, {"crSizeAll", -22}, {"crSize", -22},
  };
  return m;
}
// Serves only TFont's Quality, a Kept property for which no TFont accessor is registered.
const TIdentMap& FontQualityIdents() {
  static const TIdentMap m = TIdentMap::Enumeration({"fqDefault", "fqDraft", "fqProof", "fqNonAntialiased",
                                                     "fqAntialiased", "fqClearType", "fqClearTypeNatural"});
  return m;
}
// From here to the end of the unnamed namespace, each map serves only Kept properties of TControl,
// TControlScrollBar or TStreamedForm, so no value read through them reaches a class member.
const TIdentMap& HelpTypeIdents() {
  static const TIdentMap m = TIdentMap::Enumeration({"htKeyword", "htContext"});
  return m;
}
const TIdentMap& AlignIdents() {
  static const TIdentMap m =
      TIdentMap::Enumeration({"alNone", "alTop", "alBottom", "alLeft", "alRight", "alClient", "alCustom"});
  return m;
}
const TIdentMap& AnchorIdents() {
  static const TIdentMap m = TIdentMap::Enumeration({"akLeft", "akTop", "akRight", "akBottom"});
  return m;
}
const TIdentMap& BorderIconIdents() {
  static const TIdentMap m = TIdentMap::Enumeration({"biSystemMenu", "biMinimize", "biMaximize", "biHelp"});
  return m;
}
// Shares the dm prefix with DragModeIdents; DefaultMonitor and DragMode each point at their own
// map.
const TIdentMap& DefaultMonitorIdents() {
  static const TIdentMap m = TIdentMap::Enumeration({"dmDesktop", "dmPrimary", "dmMainForm", "dmActiveForm"});
  return m;
}
const TIdentMap& DragKindIdents() {
  static const TIdentMap m = TIdentMap::Enumeration({"dkDrag", "dkDock"});
  return m;
}
const TIdentMap& DragModeIdents() {
  static const TIdentMap m = TIdentMap::Enumeration({"dmManual", "dmAutomatic"});
  return m;
}
const TIdentMap& PopupModeIdents() {
  static const TIdentMap m = TIdentMap::Enumeration({"pmNone", "pmAuto", "pmExplicit"});
  return m;
}
const TIdentMap& PrintScaleIdents() {
  static const TIdentMap m = TIdentMap::Enumeration({"poNone", "poProportional", "poPrintToFit"});
  return m;
}
// Used by the Style of both kept scroll bar objects, HorzScrollBar and VertScrollBar.
const TIdentMap& ScrollBarStyleIdents() {
  static const TIdentMap m = TIdentMap::Enumeration({"ssRegular", "ssFlat", "ssHotTrack"});
  return m;
}
const TIdentMap& StyleElementIdents() {
  static const TIdentMap m = TIdentMap::Enumeration({"seFont", "seClient", "seBorder"});
  return m;
}

}  // namespace

// Outside the unnamed namespace, so this map and the ones through PenStyleIdents have external
// linkage and can be named from other files.
const TIdentMap& AlignmentIdents() {
  static const TIdentMap m = TIdentMap::Enumeration({"taLeftJustify", "taRightJustify", "taCenter"});
  return m;
}
// The form's kept BiDiMode property reads its names from this map.
const TIdentMap& BiDiModeIdents() {
  static const TIdentMap m = TIdentMap::Enumeration(
      {"bdLeftToRight", "bdRightToLeft", "bdRightToLeftNoAlign", "bdRightToLeftReadingOnly"});
  return m;
}
const TIdentMap& FormStyleIdents() {
  static const TIdentMap m = TIdentMap::Enumeration({"fsNormal", "fsMDIChild", "fsMDIForm", "fsStayOnTop"});
  return m;
}
const TIdentMap& WindowStateIdents() {
  static const TIdentMap m = TIdentMap::Enumeration({"wsNormal", "wsMinimized", "wsMaximized"});
  return m;
}

// TPen's Style setter casts the value read to TPenStyle, with psSolid as default.
const TIdentMap& PenStyleIdents() {
  static const TIdentMap m = TIdentMap::Enumeration(
      {"psSolid", "psDash", "psDot", "psDashDot", "psDashDotDot", "psClear", "psInsideFrame"});
  return m;
}

// The lines of a string list as a form file's list of strings.
std::vector<TFormValue> StringsToList(const TStrings& s) {
  // Reserving Count entries first means the push_back calls do not reallocate; each line becomes
  // one string value.
  std::vector<TFormValue> out;
  out.reserve(static_cast<std::size_t>(s.Count()));
  for (int i = 0; i < s.Count(); ++i) out.push_back(TFormValue::OfString(s.Strings(i)));
  return out;
}

// Replaces the whole contents of s with the list's strings; an empty list leaves s empty. A
// non-string item aborts reading, and by then the old lines are cleared and the earlier items
// added, so s holds only the part of the list before that item.
void ListToStrings(TStrings& s, const std::vector<TFormValue>& list) {
  s.BeginUpdate();
  s.Clear();
  for (const TFormValue& v : list) {
    if (v.Kind != TValueKind::String) {
      // EndUpdate comes before the throw so the BeginUpdate above stays paired on this path too.
      s.EndUpdate();
      // The item's own Line goes into the error, so the message names where the bad item sits in
      // the file.
      throw EReadError("String expected in the list", v.Line);
    }
    s.Add(v.Str);
  }
  s.EndUpdate();
}

// Registers this folder's classes with their published properties. The static flag makes every
// call after the first return at once; each parent class name is registered before any class that
// names it.
void RegisterClassesStreaming() {
  static bool done = false;
  if (done) return;
  done = true;

  // The root class, registered with no properties and an empty parent name.
  TClassBuilder<TPersistent>("TPersistent", "").Register();

  // TControl names this class as its parent and registers Left and Top again, bound to TControl's
  // own accessors instead of the design position.
  TClassBuilder<TComponent>("TComponent", "TPersistent")
      .Int("Tag", &TComponent::Tag, &TComponent::SetTag, 0)
      // Designer position of a non-visual component; controls publish their own.
      .Int("Left", &TComponent::DesignLeft, &TComponent::SetDesignLeft, 0)
      .Defined()
      .Int("Top", &TComponent::DesignTop, &TComponent::SetDesignTop, 0)
      .Defined()
      .Register();

  // What every control publishes; Enabled is published by the controls that have it.
  TClassBuilder<TControl>("TControl", "TComponent")
      .Int("Left", &TControl::Left, &TControl::SetLeft, std::nullopt)
      .Int("Top", &TControl::Top, &TControl::SetTop, std::nullopt)
      .Int("Width", &TControl::Width, &TControl::SetWidth, std::nullopt)
      .Int("Height", &TControl::Height, &TControl::SetHeight, std::nullopt)
      .Kept("Cursor", TPropKind::Integer, &CursorIdents())
      .Str("Hint", &TControl::Hint, &TControl::SetHint)
      .Kept("HelpType", TPropKind::Enumeration, &HelpTypeIdents())
      .Kept("HelpKeyword", TPropKind::String)
      .Kept("HelpContext", TPropKind::Integer)
      // The bounds before alignment or anchoring, which later versions of the class library write.
      .Kept("ExplicitLeft", TPropKind::Integer)
      .Defined()
      .Kept("ExplicitTop", TPropKind::Integer)
      .Defined()
      .Kept("ExplicitWidth", TPropKind::Integer)
      .Defined()
      .Kept("ExplicitHeight", TPropKind::Integer)
      .Defined()
      .Register();

  // Height is the stored size of the font. The Style setter masks the set read with 0x0F, so bits
  // beyond the four style names are dropped: a value of 0x13 becomes 0x03.
  TClassBuilder<TFont>("TFont", "TPersistent")
      .Int("Charset", &TFont::Charset, &TFont::SetCharset, std::nullopt, &CharsetIdents())
      .Color("Color", &TFont::Color, &TFont::SetColor)
      .Int("Height", &TFont::Height, &TFont::SetHeight, std::nullopt)
      .Str("Name", &TFont::Name, &TFont::SetName)
      .Kept("Orientation", TPropKind::Integer)
      .Enum(
          "Pitch", FontPitchIdents(), &TFont::Pitch,
          [](TFont& f, int v) { f.SetPitch(static_cast<TFontPitch>(v)); }, fpDefault)
      // Never written (Height is); a file written by hand may give it.
      .Int("Size", &TFont::Size, &TFont::SetSize, std::nullopt)
      .NotStored()
      .Set(
          "Style", FontStyleIdents(), &TFont::Style,
          [](TFont& f, std::int64_t v) { f.SetStyle(static_cast<TFontStyles>(v & 0x0F)); }, std::nullopt)
      .Kept("Quality", TPropKind::Enumeration, &FontQualityIdents())
      .Register();

  // Nested objects of a form, none of whose properties means anything here.
  TClassBuilder<TKeptObject>("TControlScrollBar", "TPersistent")
      .Kept("ButtonSize", TPropKind::Integer)
      .Kept("Color", TPropKind::Integer, &ColorIdents())
      .Kept("Increment", TPropKind::Integer)
      .Kept("Margin", TPropKind::Integer)
      .Kept("ParentColor", TPropKind::Boolean)
      .Kept("Position", TPropKind::Integer)
      .Kept("Range", TPropKind::Integer)
      .Kept("Smooth", TPropKind::Boolean)
      .Kept("Size", TPropKind::Integer)
      .Kept("Style", TPropKind::Enumeration, &ScrollBarStyleIdents())
      .Kept("ThumbSize", TPropKind::Integer)
      .Kept("Tracking", TPropKind::Boolean)
      .Kept("Visible", TPropKind::Boolean)
      .Register();
  // Shares the TKeptObject type with the scroll bar, margins, glass frame and icon classes; only
  // the class name and the property list differ.
  TClassBuilder<TKeptObject>("TSizeConstraints", "TPersistent")
      .Kept("MaxHeight", TPropKind::Integer)
      .Kept("MaxWidth", TPropKind::Integer)
      .Kept("MinHeight", TPropKind::Integer)
      .Kept("MinWidth", TPropKind::Integer)
      .Register();
  // The form uses this class twice, for Margins and for Padding.
  TClassBuilder<TKeptObject>("TMargins", "TPersistent")
      .Kept("Left", TPropKind::Integer)
      .Kept("Top", TPropKind::Integer)
      .Kept("Right", TPropKind::Integer)
      .Kept("Bottom", TPropKind::Integer)
      .Register();
  TClassBuilder<TKeptObject>("TGlassFrame", "TPersistent")
      .Kept("Enabled", TPropKind::Boolean)
      .Kept("Left", TPropKind::Integer)
      .Kept("Top", TPropKind::Integer)
      .Kept("Right", TPropKind::Integer)
      .Kept("Bottom", TPropKind::Integer)
      .Kept("SheetOfGlass", TPropKind::Boolean)
      .Register();
  // The icon's binary Data is a Defined property of a kept object, so its bytes are kept with no
  // accessor behind them.
  TClassBuilder<TKeptObject>("TIcon", "TPersistent").Kept("Data", TPropKind::Binary).Defined().Register();

  // Unlike the icon, picture data is bound to TPicture's Data and SetData.
  TClassBuilder<TPicture>("TPicture", "TPersistent")
      .Binary("Data", &TPicture::Data, &TPicture::SetData)
      .Defined()
      .Register();

  // Brush colour defaults to clWhite and style to bsSolid; the style setter casts the integer read
  // to TBrushStyle.
  TClassBuilder<TBrush>("TBrush", "TPersistent")
      .Color("Color", &TBrush::Color, &TBrush::SetColor, colors::clWhite)
      .Enum(
          "Style", BrushStyleIdents(), &TBrush::Style,
          [](TBrush& b, int v) { b.SetStyle(static_cast<TBrushStyle>(v)); }, bsSolid)
      .Register();

  // Static, so it lasts for the rest of the program, as do the maps the functions above return.
  static const TIdentMap penModes = TIdentMap::Enumeration(
      {"pmBlack", "pmWhite", "pmNop", "pmNot", "pmCopy", "pmNotCopy", "pmMergePenNot", "pmMaskPenNot",
       "pmMergeNotPen", "pmMaskNotPen", "pmMerge", "pmNotMerge", "pmMask", "pmNotMask", "pmXor", "pmNotXor"});
  // Pen defaults are clBlack, pmCopy, psSolid and a width of 1; Mode and Style are cast to their
  // enums on reading.
  TClassBuilder<TPen>("TPen", "TPersistent")
      .Color("Color", &TPen::Color, &TPen::SetColor, colors::clBlack)
      .Enum(
          "Mode", penModes, &TPen::Mode, [](TPen& p, int v) { p.SetMode(static_cast<TPenMode>(v)); }, pmCopy)
      .Enum(
          "Style", PenStyleIdents(), &TPen::Style,
          [](TPen& p, int v) { p.SetStyle(static_cast<TPenStyle>(v)); }, psSolid)
      .Int("Width", &TPen::Width, &TPen::SetWidth, 1)
      .Register();

  // The list is written through StringsToList and read through ListToStrings, so a non-string item
  // makes reading fail with EReadError.
  TClassBuilder<TStrings>("TStrings", "TPersistent")
      .List(
          "Strings", [](const TStrings& s) { return StringsToList(s); },
          [](TStrings& s, const std::vector<TFormValue>& v) { ListToStrings(s, v); })
      .Defined()
      .Register();
  // Registered on the TStrings C++ type with TStrings as parent and no properties of its own.
  TClassBuilder<TStrings>("TStringList", "TStrings").Register();

  // Both collection classes are registered with no properties of their own.
  TClassBuilder<TCollection>("TCollection", "TPersistent").Register();
  TClassBuilder<TCollectionItem>("TCollectionItem", "TPersistent").Register();

  // A form publishes what the class library's forms publish, in their order:
  // its scroll bars first, then the form's own list. The system gives
  // meaning to few of them (the Tag of a label report form, say); the
  // others are kept.
  using F = TStreamedForm;
  // Held in a variable because the chain is split over three statements; Register is called only
  // at the end of the last one, after the events, PixelsPerInch and TextHeight are added.
  TClassBuilder<F> form("TStreamedForm", "TControl");
  // The only class in this function marked Creatable. Width and Height are registered again
  // through TStreamedForm's accessors with default 0 where TControl passed std::nullopt; Font is
  // the form's own TFont reached through the lambda, not a kept object.
  form.Creatable()
      .Int("Width", &F::Width, &F::SetWidth, 0)
      .Int("Height", &F::Height, &F::SetHeight, 0)
      .KeptObject("HorzScrollBar", "TControlScrollBar")
      .KeptObject("VertScrollBar", "TControlScrollBar")
      .Kept("Action", TPropKind::Component)
      .Kept("ActiveControl", TPropKind::Component)
      .Kept("Align", TPropKind::Enumeration, &AlignIdents())
      .Kept("AlignWithMargins", TPropKind::Boolean)
      .KeptObject("Margins", "TMargins")
      .Kept("AlphaBlend", TPropKind::Boolean)
      .Kept("AlphaBlendValue", TPropKind::Integer)
      .Kept("Anchors", TPropKind::Set, &AnchorIdents())
      .Kept("AutoScroll", TPropKind::Boolean)
      .Kept("AutoSize", TPropKind::Boolean)
      .Kept("BiDiMode", TPropKind::Enumeration, &BiDiModeIdents())
      .Kept("BorderIcons", TPropKind::Set, &BorderIconIdents())
      .Enum(
          "BorderStyle", BorderStyleIdents(), &F::BorderStyle,
          [](F& f, int v) { f.SetBorderStyle(static_cast<TFormBorderStyle>(v)); }, bsSizeable)
      .Kept("BorderWidth", TPropKind::Integer)
      .Str("Caption", &F::Caption, &F::SetCaption)
      .Int("ClientHeight", &F::ClientHeight, &F::SetClientHeight, std::nullopt)
      .Int("ClientWidth", &F::ClientWidth, &F::SetClientWidth, std::nullopt)
      .Color("Color", &F::Color, &F::SetColor)
      .Kept("TransparentColor", TPropKind::Boolean)
      .Kept("TransparentColorValue", TPropKind::Integer, &ColorIdents())
      .KeptObject("Constraints", "TSizeConstraints")
      .Kept("Ctl3D", TPropKind::Boolean)
      .Kept("UseDockManager", TPropKind::Boolean)
      .Kept("DefaultMonitor", TPropKind::Enumeration, &DefaultMonitorIdents())
      .Kept("DockSite", TPropKind::Boolean)
      .Kept("DoubleBuffered", TPropKind::Boolean)
      .Kept("DragKind", TPropKind::Enumeration, &DragKindIdents())
      .Kept("DragMode", TPropKind::Enumeration, &DragModeIdents())
      .Bool("Enabled", &F::Enabled, &F::SetEnabled, true)
      .Kept("ParentFont", TPropKind::Boolean)
      .Object("Font", [](F& f) -> TFont& { return f.Font(); })
      .Kept("FormStyle", TPropKind::Enumeration, &FormStyleIdents())
      .KeptObject("GlassFrame", "TGlassFrame")
      .Kept("HelpFile", TPropKind::String)
      .KeptObject("Icon", "TIcon")
      .Kept("KeyPreview", TPropKind::Boolean)
      .KeptObject("Padding", "TMargins")
      .Kept("Menu", TPropKind::Component)
      .Bool("OldCreateOrder", &F::OldCreateOrder, &F::SetOldCreateOrder)
      .Kept("ObjectMenuItem", TPropKind::Component)
      .Kept("ParentBiDiMode", TPropKind::Boolean)
      .Kept("PopupMenu", TPropKind::Component)
      .Kept("PopupMode", TPropKind::Enumeration, &PopupModeIdents())
      .Kept("PopupParent", TPropKind::Component)
      .Enum(
          "Position", PositionIdents(), &F::Position,
          [](F& f, int v) { f.SetPosition(static_cast<TPosition>(v)); }, poDesigned)
      .Kept("PrintScale", TPropKind::Enumeration, &PrintScaleIdents())
      .Bool("Scaled", &F::Scaled, &F::SetScaled, true)
      .Kept("ScreenSnap", TPropKind::Boolean)
      .Kept("ShowHint", TPropKind::Boolean)
      .Kept("SnapBuffer", TPropKind::Integer)
      .Kept("StyleElements", TPropKind::Set, &StyleElementIdents())
      .Kept("Visible", TPropKind::Boolean)
      .Kept("WindowState", TPropKind::Enumeration, &WindowStateIdents())
      .Kept("WindowMenu", TPropKind::Component);
  // OnCreate and OnDestroy are the only events bound to members; they sit between the kept events
  // so the sequence keeps the form list's order, and OnDblClick is kept as a Method property.
  form.KeptEvents({"OnActivate", "OnAfterMonitorDpiChanged", "OnAlignInsertBefore", "OnAlignPosition",
                   "OnBeforeMonitorDpiChanged", "OnCanResize", "OnClick", "OnClose", "OnCloseQuery",
                   "OnConstrainedResize", "OnContextPopup"})
      .Event("OnCreate", &F::OnCreate)
      .Kept("OnDblClick", TPropKind::Method)
      .Event("OnDestroy", &F::OnDestroy);
  // PixelsPerInch and TextHeight come after every event as Defined properties bound to the form,
  // and Register then finishes the class.
  form.KeptEvents({"OnDeactivate",     "OnDockDrop",     "OnDockOver",    "OnDragDrop",      "OnDragOver",
                   "OnEndDock",        "OnGesture",      "OnGetSiteInfo", "OnHide",          "OnHelp",
                   "OnKeyDown",        "OnKeyPress",     "OnKeyUp",       "OnMouseActivate", "OnMouseDown",
                   "OnMouseEnter",     "OnMouseLeave",   "OnMouseMove",   "OnMouseUp",       "OnMouseWheel",
                   "OnMouseWheelDown", "OnMouseWheelUp", "OnPaint",       "OnResize",        "OnShortCut",
                   "OnShow",           "OnStartDock",    "OnUnDock"})
      .Int("PixelsPerInch", &F::PixelsPerInch, &F::SetPixelsPerInch, std::nullopt)
      .Defined()
      .Int("TextHeight", &F::TextHeight, &F::SetTextHeight, std::nullopt)
      .Defined()
      .Register();
}
