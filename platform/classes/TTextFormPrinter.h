#pragma once
// Prints a TFormObject tree as the class library writes a text form file: two
// blanks per level, CR LF line ends, strings as quoted runs of printable ASCII
// and #n for everything else, strings longer than 64 characters cut into
// 64-character fragments on lines of their own joined by " +", binary data
// as 64 hex digits a line, ")" and "}" right after the last item, floats with
// 18 decimals and 16 significant digits.

#include <string>
#include <string_view>

#include "platform/classes/TFormTree.h"

std::string PrintTextForm(const TFormObject& root);

// The same, an object or property at a time, for writers that print as they
// go. indent is the number of blanks of the line.
class TTextFormPrinter {
 public:
  TTextFormPrinter() { out_.reserve(1 << 16); }
  void BeginObject(TFormObjectKind kind, std::string_view name, std::string_view className, int index,
                   int indent);
  void Property(std::string_view name, const TFormValue& value, int indent);
  // prefix + name, for sub-properties ("Font." + "Name").
  void Property(std::string_view prefix, std::string_view name, const TFormValue& value, int indent);
  void EndObject(int indent);
  void Object(const TFormObject& object, int indent);
  std::string& Text() { return out_; }

 private:
  void Value(const TFormValue& v, int indent, bool afterName);
  std::string out_;
};

// Float text as form files hold it ("44.979166666666670000").
std::string FormatFormFloat(double value);
char* FormatFormFloatTo(char* buf, double value);
