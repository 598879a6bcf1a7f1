/*
 * Maps names to integer values and back, folding only ASCII letters so that names match without
 * regard to case. A map is built once from its list and then indexed three ways: by name as
 * declared, by upper-case name and by value. Lookups try the declared spelling before the folded
 * one. The colour and character-set maps are function-local statics, built on the first call and
 * shared afterwards.
 */
#include "platform/classes/TIdentMap.h"

#include <algorithm>

// Only ASCII letters fold, by subtracting 32. Every other byte, including those of UTF-8
// sequences, must match exactly, and strings of different byte length never match.
bool SameIdent(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'a' && x <= 'z') x = static_cast<char>(x - 32);
    if (y >= 'a' && y <= 'z') y = static_cast<char>(y - 32);
    if (x != y) return false;
  }
  return true;
}

namespace {
std::string Upper(std::string_view s) {
  std::string u(s);
  for (char& c : u)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  return u;
}
}  // namespace

TIdentMap::TIdentMap(std::initializer_list<std::pair<const char*, std::int64_t>> items) {
  for (const auto& [name, value] : items) items_.emplace_back(name, value);
  Index();
}

// Uses the private default constructor, since the public one takes name and value pairs.
TIdentMap TIdentMap::Enumeration(std::initializer_list<const char*> names) {
  TIdentMap map;
  std::int64_t v = 0;
  for (const char* n : names) map.items_.emplace_back(n, v++);
  map.Index();
  return map;
}

// emplace never replaces an entry, so where names or values repeat, the earliest item keeps its
// slot in each index. byValue_ stores the position in items_ so that NameOf can return a view of
// the stored string.
void TIdentMap::Index() {
  for (std::size_t i = 0; i < items_.size(); ++i) {
    exact_.emplace(items_[i].first, items_[i].second);
    byName_.emplace(Upper(items_[i].first), items_[i].second);
    byValue_.emplace(items_[i].second, i);
  }
}

std::optional<std::int64_t> TIdentMap::ValueOf(std::string_view name) const {
  // Form files spell names as declared; fold case only when that misses.
  if (auto e = exact_.find(name); e != exact_.end()) return e->second;
  // Both sides are upper-cased the same way: a lookup of "CLRED" misses exact_, folds to the key
  // made from "clRed" and finds its value.
  auto it = byName_.find(Upper(name));
  if (it == byName_.end()) return std::nullopt;
  return it->second;
}

std::string_view TIdentMap::NameOf(std::int64_t value) const {
  auto it = byValue_.find(value);
  // The view points into items_, so it stays valid only as long as the map lives.
  return it == byValue_.end() ? std::string_view() : std::string_view(items_[it->second].first);
}

const TIdentMap& ColorIdents() {
  // The system colours are written as -0x7FFFFFFF - 1 plus an offset. This keeps each constant a
  // signed int, whereas the literal 0x80000000 would take an unsigned type with a 32-bit int.
  static const TIdentMap map{
      {"clBlack", 0x000000},
      {"clMaroon", 0x000080},
      {"clGreen", 0x008000},
      {"clOlive", 0x008080},
      {"clNavy", 0x800000},
      {"clPurple", 0x800080},
      {"clTeal", 0x808000},
      {"clGray", 0x808080},
      {"clSilver", 0xC0C0C0},
      {"clRed", 0x0000FF},
      {"clLime", 0x00FF00},
      {"clYellow", 0x00FFFF},
      {"clBlue", 0xFF0000},
      {"clFuchsia", 0xFF00FF},
      {"clAqua", 0xFFFF00},
      {"clWhite", 0xFFFFFF},
      {"clMoneyGreen", 0xC0DCC0},
      {"clSkyBlue", 0xF0CAA6},
      {"clCream", 0xF0FBFF},
      {"clMedGray", 0xA4A0A0},
      {"clNone", 0x1FFFFFFF},
      {"clDefault", 0x20000000},
      {"clScrollBar", -0x7FFFFFFF - 1 + 0x00},
      {"clBackground", -0x7FFFFFFF - 1 + 0x01},
      {"clActiveCaption", -0x7FFFFFFF - 1 + 0x02},
      {"clInactiveCaption", -0x7FFFFFFF - 1 + 0x03},
      {"clMenu", -0x7FFFFFFF - 1 + 0x04},
      {"clWindow", -0x7FFFFFFF - 1 + 0x05},
      {"clWindowFrame", -0x7FFFFFFF - 1 + 0x06},
      {"clMenuText", -0x7FFFFFFF - 1 + 0x07},
      {"clWindowText", -0x7FFFFFFF - 1 + 0x08},
      {"clCaptionText", -0x7FFFFFFF - 1 + 0x09},
      {"clActiveBorder", -0x7FFFFFFF - 1 + 0x0A},
      {"clInactiveBorder", -0x7FFFFFFF - 1 + 0x0B},
      {"clAppWorkSpace", -0x7FFFFFFF - 1 + 0x0C},
      {"clHighlight", -0x7FFFFFFF - 1 + 0x0D},
      {"clHighlightText", -0x7FFFFFFF - 1 + 0x0E},
      {"clBtnFace", -0x7FFFFFFF - 1 + 0x0F},
      {"clBtnShadow", -0x7FFFFFFF - 1 + 0x10},
      {"clGrayText", -0x7FFFFFFF - 1 + 0x11},
      {"clBtnText", -0x7FFFFFFF - 1 + 0x12},
      {"clInactiveCaptionText", -0x7FFFFFFF - 1 + 0x13},
      {"clBtnHighlight", -0x7FFFFFFF - 1 + 0x14},
      {"cl3DDkShadow", -0x7FFFFFFF - 1 + 0x15},
      {"cl3DLight", -0x7FFFFFFF - 1 + 0x16},
      {"clInfoText", -0x7FFFFFFF - 1 + 0x17},
      {"clInfoBk", -0x7FFFFFFF - 1 + 0x18},
      {"clHotLight", -0x7FFFFFFF - 1 + 0x1A},
      {"clGradientActiveCaption", -0x7FFFFFFF - 1 + 0x1B},
      {"clGradientInactiveCaption", -0x7FFFFFFF - 1 + 0x1C},
      {"clMenuHighlight", -0x7FFFFFFF - 1 + 0x1D},
      {"clMenuBar", -0x7FFFFFFF - 1 + 0x1E},
  };
  return map;
}

const TIdentMap& CharsetIdents() {
  static const TIdentMap map{
      {"ANSI_CHARSET", 0},      {"DEFAULT_CHARSET", 1},    {"SYMBOL_CHARSET", 2},
      {"MAC_CHARSET", 77},      {"SHIFTJIS_CHARSET", 128}, {"HANGEUL_CHARSET", 129},
      {"JOHAB_CHARSET", 130},   {"GB2312_CHARSET", 134},   {"CHINESEBIG5_CHARSET", 136},
      {"GREEK_CHARSET", 161},   {"TURKISH_CHARSET", 162},  {"VIETNAMESE_CHARSET", 163},
      {"HEBREW_CHARSET", 177},  {"ARABIC_CHARSET", 178},   {"BALTIC_CHARSET", 186},
      {"RUSSIAN_CHARSET", 204}, {"THAI_CHARSET", 222},     {"EASTEUROPE_CHARSET", 238},
      {"OEM_CHARSET", 255},
  };
  return map;
}
