/*
 * Builds form values, compares trees by content and reports where two trees first differ. The
 * equality operators go down through properties, collection items and children, and
 * DescribeDifference walks two trees in the same order. Line numbers and the float suffix play no
 * part in any comparison.
 */
#include "platform/classes/TFormTree.h"

#include "platform/rtl/CodePage.h"

TFormValue TFormValue::OfInt(std::int64_t v) {
  TFormValue r;
  r.Kind = TValueKind::Integer;
  r.Int = v;
  return r;
}

TFormValue TFormValue::OfFloat(double v) {
  TFormValue r;
  r.Kind = TValueKind::Float;
  r.Float = v;
  return r;
}

TFormValue TFormValue::OfString(UnicodeString v) {
  TFormValue r;
  r.Kind = TValueKind::String;
  r.Str = std::move(v);
  return r;
}

TFormValue TFormValue::OfIdent(std::string v) {
  TFormValue r;
  r.Kind = TValueKind::Ident;
  r.Ident = std::move(v);
  return r;
}

bool operator==(const TFormValue& a, const TFormValue& b) {
  const bool aNum = a.Kind == TValueKind::Integer || a.Kind == TValueKind::Float;
  const bool bNum = b.Kind == TValueKind::Integer || b.Kind == TValueKind::Float;
  // Two integers compare exactly, because a double cannot tell 2^53 from 2^53 + 1. A mixed pair
  // compares as doubles, so Integer 3 equals Float 3.0.
  if (aNum && bNum) {
    if (a.Kind == TValueKind::Integer && b.Kind == TValueKind::Integer) return a.Int == b.Int;
    const double x = a.Kind == TValueKind::Integer ? static_cast<double>(a.Int) : a.Float;
    const double y = b.Kind == TValueKind::Integer ? static_cast<double>(b.Int) : b.Float;
    return x == y;
  }
  // Past the numbers, different kinds never match. Sets and lists compare element by element in
  // order, so the same elements in another order differ.
  if (a.Kind != b.Kind) return false;
  switch (a.Kind) {
    case TValueKind::String:
      return a.Str == b.Str;
    case TValueKind::Ident:
      return a.Ident == b.Ident;
    case TValueKind::Set:
      return a.Set == b.Set;
    case TValueKind::List:
      return a.List == b.List;
    case TValueKind::Binary:
      return a.Bytes == b.Bytes;
    case TValueKind::Collection:
      return a.Items == b.Items;
    default:
      return true;
  }
}

bool operator==(const TFormObject& a, const TFormObject& b) {
  return a.Kind == b.Kind && a.Name == b.Name && a.ClassName == b.ClassName && a.Index == b.Index &&
         a.Properties == b.Properties && a.Children == b.Children;
}

namespace {

std::string Describe(const TFormObject& a, const TFormObject& b, const std::string& path) {
  // The path joins object names with dots from the root down: a differing Caption in child Button1
  // of root Form1 gives "Form1.Button1: property Caption differs".
  const std::string here = path.empty() ? a.Name : path + "." + a.Name;
  if (a.Kind != b.Kind || a.Name != b.Name || a.ClassName != b.ClassName || a.Index != b.Index)
    return here + ": object header " + a.Name + ": " + a.ClassName + " differs from " + b.Name + ": " +
           b.ClassName;
  const std::size_t n = std::min(a.Properties.size(), b.Properties.size());
  for (std::size_t i = 0; i < n; ++i)
    if (!(a.Properties[i] == b.Properties[i]))
      return here + ": property " + a.Properties[i].Name + " differs" +
             (a.Properties[i].Name != b.Properties[i].Name ? " from " + b.Properties[i].Name : std::string());
  // Reached only when the shared run of properties is equal; the longer side names its first extra
  // property.
  if (a.Properties.size() != b.Properties.size())
    return here + ": property " +
           (a.Properties.size() > n ? a.Properties[n].Name + " only in the first"
                                    : b.Properties[n].Name + " only in the second");
  // Children are searched depth first, after all of this object's properties, in vector order.
  const std::size_t m = std::min(a.Children.size(), b.Children.size());
  for (std::size_t i = 0; i < m; ++i) {
    std::string d = Describe(a.Children[i], b.Children[i], here);
    if (!d.empty()) return d;
  }
  if (a.Children.size() != b.Children.size()) return here + ": number of child objects differs";
  return {};
}

}  // namespace

std::string DescribeDifference(const TFormObject& a, const TFormObject& b) {
  return Describe(a, b, {});
}
