#pragma once
// A text form file as a tree of objects, properties and values, before any
// component is made from it. The reader parses text into this tree and the
// writer prints it, so the two can be compared, and checked, on their own.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/rtl/UnicodeString.h"

enum class TValueKind { Integer, Float, String, Ident, Set, List, Binary, Collection };

struct TFormProperty;

struct TFormValue {
  TValueKind Kind = TValueKind::Integer;
  std::int64_t Int = 0;
  double Float = 0.0;
  char FloatSuffix = 0;          // 's', 'd', 'c' when the text carried one
  UnicodeString Str;             // String
  std::string Ident;             // Ident: a name or a dotted path (True, False, nil included)
  std::vector<std::string> Set;  // Set elements
  std::vector<TFormValue> List;  // List items
  std::string Bytes;             // Binary
  std::vector<std::vector<TFormProperty>> Items;  // Collection items
  int Line = 0;

  static TFormValue OfInt(std::int64_t v);
  static TFormValue OfFloat(double v);
  static TFormValue OfString(UnicodeString v);
  static TFormValue OfIdent(std::string v);

  // Equal content; lines are not compared, and an integer equals a float of
  // the same value (a float list may be written without decimals).
  friend bool operator==(const TFormValue& a, const TFormValue& b);
};

struct TFormProperty {
  std::string Name;  // dotted path as written: "Font.Name", "Size.Values"
  TFormValue Value;
  int Line = 0;
  friend bool operator==(const TFormProperty& a, const TFormProperty& b) {
    return a.Name == b.Name && a.Value == b.Value;
  }
};

enum class TFormObjectKind { Object, Inherited, Inline };

struct TFormObject {
  TFormObjectKind Kind = TFormObjectKind::Object;
  std::string Name;       // UTF-8, may be empty
  std::string ClassName;  // as written
  int Index = -1;         // child position "[n]", -1 when absent
  std::vector<TFormProperty> Properties;
  std::vector<TFormObject> Children;
  int Line = 0;
  friend bool operator==(const TFormObject& a, const TFormObject& b);
};

// The first difference between two trees as "path: what", empty when equal.
std::string DescribeDifference(const TFormObject& a, const TFormObject& b);
