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

const TIdentMap& FontStyleIdents() {
  static const TIdentMap m = TIdentMap::Enumeration({"fsBold", "fsItalic", "fsUnderline", "fsStrikeOut"});
  return m;
}
const TIdentMap& FontPitchIdents() {
  static const TIdentMap m = TIdentMap::Enumeration({"fpDefault", "fpVariable", "fpFixed"});
  return m;
}
const TIdentMap& BrushStyleIdents() {
  static const TIdentMap m = TIdentMap::Enumeration({"bsSolid", "bsClear", "bsHorizontal", "bsVertical",
                                                     "bsFDiagonal", "bsBDiagonal", "bsCross", "bsDiagCross"});
  return m;
}
const TIdentMap& BorderStyleIdents() {
  static const TIdentMap m = TIdentMap::Enumeration(
      {"bsNone", "bsSingle", "bsSizeable", "bsDialog", "bsToolWindow", "bsSizeToolWin"});
  return m;
}
const TIdentMap& PositionIdents() {
  static const TIdentMap m =
      TIdentMap::Enumeration({"poDesigned", "poDefault", "poDefaultPosOnly", "poDefaultSizeOnly",
                              "poScreenCenter", "poDesktopCenter", "poMainFormCenter", "poOwnerFormCenter"});
  return m;
}

}  // namespace

const TIdentMap& PenStyleIdents() {
  static const TIdentMap m = TIdentMap::Enumeration(
      {"psSolid", "psDash", "psDot", "psDashDot", "psDashDotDot", "psClear", "psInsideFrame"});
  return m;
}

// The lines of a string list as a form file's list of strings.
std::vector<TFormValue> StringsToList(const TStrings& s) {
  std::vector<TFormValue> out;
  out.reserve(static_cast<std::size_t>(s.Count()));
  for (int i = 0; i < s.Count(); ++i) out.push_back(TFormValue::OfString(s.Strings(i)));
  return out;
}

void ListToStrings(TStrings& s, const std::vector<TFormValue>& list) {
  s.BeginUpdate();
  s.Clear();
  for (const TFormValue& v : list) {
    if (v.Kind != TValueKind::String) {
      s.EndUpdate();
      throw EReadError("String expected in the list", v.Line);
    }
    s.Add(v.Str);
  }
  s.EndUpdate();
}

void RegisterClassesStreaming() {
  static bool done = false;
  if (done) return;
  done = true;

  TClassBuilder<TPersistent>("TPersistent", "").Register();

  TClassBuilder<TComponent>("TComponent", "TPersistent")
      .Int("Tag", &TComponent::Tag, &TComponent::SetTag, 0)
      // Designer position of a non-visual component; controls publish their own.
      .Int("Left", &TComponent::DesignLeft, &TComponent::SetDesignLeft, 0)
      .Defined()
      .Int("Top", &TComponent::DesignTop, &TComponent::SetDesignTop, 0)
      .Defined()
      .Register();

  TClassBuilder<TControl>("TControl", "TComponent")
      .Int("Left", &TControl::Left, &TControl::SetLeft, std::nullopt)
      .Int("Top", &TControl::Top, &TControl::SetTop, std::nullopt)
      .Int("Width", &TControl::Width, &TControl::SetWidth, std::nullopt)
      .Int("Height", &TControl::Height, &TControl::SetHeight, std::nullopt)
      .Bool("Enabled", &TControl::Enabled, &TControl::SetEnabled, true)
      .Register();

  TClassBuilder<TFont>("TFont", "TPersistent")
      .Int("Charset", &TFont::Charset, &TFont::SetCharset, std::nullopt, &CharsetIdents())
      .Color("Color", &TFont::Color, &TFont::SetColor)
      .Int("Height", &TFont::Height, &TFont::SetHeight, std::nullopt)
      .Str("Name", &TFont::Name, &TFont::SetName)
      .Enum(
          "Pitch", FontPitchIdents(), &TFont::Pitch,
          [](TFont& f, int v) { f.SetPitch(static_cast<TFontPitch>(v)); }, fpDefault)
      .Set(
          "Style", FontStyleIdents(), &TFont::Style,
          [](TFont& f, std::int64_t v) { f.SetStyle(static_cast<TFontStyles>(v & 0x0F)); }, std::nullopt)
      .Register();

  TClassBuilder<TPicture>("TPicture", "TPersistent")
      .Binary("Data", &TPicture::Data, &TPicture::SetData)
      .Defined()
      .Register();

  TClassBuilder<TBrush>("TBrush", "TPersistent")
      .Color("Color", &TBrush::Color, &TBrush::SetColor, colors::clWhite)
      .Enum(
          "Style", BrushStyleIdents(), &TBrush::Style,
          [](TBrush& b, int v) { b.SetStyle(static_cast<TBrushStyle>(v)); }, bsSolid)
      .Register();

  static const TIdentMap penModes = TIdentMap::Enumeration(
      {"pmBlack", "pmWhite", "pmNop", "pmNot", "pmCopy", "pmNotCopy", "pmMergePenNot", "pmMaskPenNot",
       "pmMergeNotPen", "pmMaskNotPen", "pmMerge", "pmNotMerge", "pmMask", "pmNotMask", "pmXor", "pmNotXor"});
  TClassBuilder<TPen>("TPen", "TPersistent")
      .Color("Color", &TPen::Color, &TPen::SetColor, colors::clBlack)
      .Enum(
          "Mode", penModes, &TPen::Mode, [](TPen& p, int v) { p.SetMode(static_cast<TPenMode>(v)); }, pmCopy)
      .Enum(
          "Style", PenStyleIdents(), &TPen::Style,
          [](TPen& p, int v) { p.SetStyle(static_cast<TPenStyle>(v)); }, psSolid)
      .Int("Width", &TPen::Width, &TPen::SetWidth, 1)
      .Register();

  TClassBuilder<TStrings>("TStrings", "TPersistent")
      .List(
          "Strings", [](const TStrings& s) { return StringsToList(s); },
          [](TStrings& s, const std::vector<TFormValue>& v) { ListToStrings(s, v); })
      .Defined()
      .Register();
  TClassBuilder<TStrings>("TStringList", "TStrings").Register();

  TClassBuilder<TCollection>("TCollection", "TPersistent").Register();
  TClassBuilder<TCollectionItem>("TCollectionItem", "TPersistent").Register();

  TClassBuilder<TStreamedForm>("TStreamedForm", "TControl")
      .Creatable()
      .Int("Width", &TStreamedForm::Width, &TStreamedForm::SetWidth, 0)
      .Int("Height", &TStreamedForm::Height, &TStreamedForm::SetHeight, 0)
      .Enum(
          "BorderStyle", BorderStyleIdents(), &TStreamedForm::BorderStyle,
          [](TStreamedForm& f, int v) { f.SetBorderStyle(static_cast<TFormBorderStyle>(v)); }, bsSizeable)
      .Str("Caption", &TStreamedForm::Caption, &TStreamedForm::SetCaption)
      .Int("ClientHeight", &TStreamedForm::ClientHeight, &TStreamedForm::SetClientHeight, std::nullopt)
      .Int("ClientWidth", &TStreamedForm::ClientWidth, &TStreamedForm::SetClientWidth, std::nullopt)
      .Color("Color", &TStreamedForm::Color, &TStreamedForm::SetColor)
      .Object("Font", [](TStreamedForm& f) -> TFont& { return f.Font(); })
      .Bool("OldCreateOrder", &TStreamedForm::OldCreateOrder, &TStreamedForm::SetOldCreateOrder)
      .Enum(
          "Position", PositionIdents(), &TStreamedForm::Position,
          [](TStreamedForm& f, int v) { f.SetPosition(static_cast<TPosition>(v)); }, poDesigned)
      .Bool("Scaled", &TStreamedForm::Scaled, &TStreamedForm::SetScaled, true)
      .Event("OnCreate", &TStreamedForm::OnCreate)
      .Event("OnDestroy", &TStreamedForm::OnDestroy)
      .Int("PixelsPerInch", &TStreamedForm::PixelsPerInch, &TStreamedForm::SetPixelsPerInch, std::nullopt)
      .Defined()
      .Int("TextHeight", &TStreamedForm::TextHeight, &TStreamedForm::SetTextHeight, std::nullopt)
      .Defined()
      .Register();
}
