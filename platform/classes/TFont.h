#pragma once
// A font description as forms and reports store it. Height is in pixels
// (negative: character height without internal leading), Size in points; the
// two are tied by PixelsPerInch (96 here, the screen of the forms' files).

#include <cstdint>

#include "platform/classes/TColor.h"
#include "platform/classes/TPersistent.h"
#include "platform/rtl/UnicodeString.h"

enum TFontStyle { fsBold, fsItalic, fsUnderline, fsStrikeOut };
using TFontStyles = std::uint8_t;  // bit (1 << TFontStyle)
enum TFontPitch { fpDefault, fpVariable, fpFixed };
using TFontCharset = std::uint8_t;
constexpr TFontCharset DEFAULT_CHARSET = 1;

class TFont : public TPersistent {
 public:
  static constexpr int PixelsPerInch = 96;

  TFont() = default;
  const char* ClassName() const override { return "TFont"; }

  void Assign(const TFont& other);
  bool SameAs(const TFont& other) const;

  const UnicodeString& Name() const { return name_; }
  void SetName(const UnicodeString& name) { name_ = name; }
  int Height() const { return height_; }
  void SetHeight(int height) { height_ = height; }
  // Points, from Height: -Height * 72 / 96, rounded.
  int Size() const;
  void SetSize(int points);
  TColor Color() const { return color_; }
  void SetColor(TColor color) { color_ = color; }
  TFontStyles Style() const { return style_; }
  void SetStyle(TFontStyles style) { style_ = style; }
  bool HasStyle(TFontStyle s) const { return (style_ >> s) & 1u; }
  TFontCharset Charset() const { return charset_; }
  void SetCharset(TFontCharset charset) { charset_ = charset; }
  TFontPitch Pitch() const { return pitch_; }
  void SetPitch(TFontPitch pitch) { pitch_ = pitch; }

 private:
  UnicodeString name_ = u"MS Sans Serif";
  int height_ = -11;
  TColor color_ = colors::clWindowText;
  TFontStyles style_ = 0;
  TFontCharset charset_ = DEFAULT_CHARSET;
  TFontPitch pitch_ = fpDefault;
};
