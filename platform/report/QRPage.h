#pragma once
// A generated page as plain data: what is drawn where, in millimetres.
//
// The layout engine writes pages; the renderer, the saved-report file, the
// text export, the preview and every printer read them. Nothing here knows a
// device.

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "platform/report/QRUnits.h"
#include "platform/rtl/UnicodeString.h"

// 0xAARRGGBB.
using QRColor = std::uint32_t;
constexpr QRColor kQRBlack = 0xFF000000u;
constexpr QRColor kQRWhite = 0xFFFFFFFFu;

struct QRFontSpec {
  UnicodeString Family = u"Arial";
  double SizePt = 10.0;
  bool Bold = false;
  bool Italic = false;
  bool Underline = false;
  bool StrikeOut = false;
  QRColor Color = kQRBlack;
  bool operator==(const QRFontSpec&) const = default;
};

enum class QRHAlign { Left, Right, Center };
enum class QRVAlign { Top, Center, Bottom };

// A text in its box. Lines are laid out by the renderer from the box, the
// font and WordWrap; the text export reads Text and the box only.
struct QRTextItem {
  QRRectMm Box;
  UnicodeString Text;
  QRFontSpec Font;
  QRHAlign HAlign = QRHAlign::Left;
  QRVAlign VAlign = QRVAlign::Top;
  bool WordWrap = false;
  bool operator==(const QRTextItem&) const = default;
};

enum class QRShapeKind { Rectangle, RoundRect, Ellipse, Line };
enum class QRBrushStyle { Clear, Solid };

// A filled or outlined shape; a Line goes from the box's top left to its bottom right.
struct QRShapeItem {
  QRShapeKind Kind = QRShapeKind::Rectangle;
  QRRectMm Box;
  QRColor PenColor = kQRBlack;
  Mm PenWidth = Mm(0.2);
  bool Pen = true;
  QRBrushStyle Brush = QRBrushStyle::Clear;
  QRColor BrushColor = kQRWhite;
  bool operator==(const QRShapeItem&) const = default;
};

enum class QRImageFit { Clip, Stretch, KeepAspect, Center };

// A picture, kept as the bytes of an image file (PNG as written by the engine).
struct QRImageItem {
  QRRectMm Box;
  std::string Data;
  QRImageFit Fit = QRImageFit::Clip;
  bool operator==(const QRImageItem&) const = default;
};

using QRPageItem = std::variant<QRTextItem, QRShapeItem, QRImageItem>;

struct QRPage {
  Mm Width = Mm(210);
  Mm Height = Mm(297);
  // Drawn in order: later items cover earlier ones.
  std::vector<QRPageItem> Items;
  bool operator==(const QRPage&) const = default;

  // Texts of the page in drawing order (tests and the text export read them).
  std::vector<const QRTextItem*> Texts() const;
};
