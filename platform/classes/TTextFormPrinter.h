#pragma once
// Prints a TFormObject tree as the class library writes a text form file: two
// blanks per level, CR LF line ends, strings as quoted runs of printable ASCII
// and #n for everything else, strings longer than 64 characters cut into
// 64-character fragments on lines of their own joined by " +", binary data
// as 64 hex digits a line, ")" and "}" right after the last item, floats with
// 18 decimals and 16 significant digits.

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "platform/classes/TFormTree.h"

std::string PrintTextForm(const TFormObject& root);

// The same, an object or property at a time, for writers that print as they
// go. indent is the number of blanks of the line.
class TTextFormPrinter {
 public:
  TTextFormPrinter() : buf_(std::make_unique_for_overwrite<char[]>(1 << 16)), size_(1 << 16) {}
  void BeginObject(TFormObjectKind kind, std::string_view name, std::string_view className, int index,
                   int indent);
  void Property(std::string_view name, const TFormValue& value, int indent);
  // prefix + name, for sub-properties ("Font." + "Name").
  void Property(std::string_view prefix, std::string_view name, const TFormValue& value, int indent);
  // The same for a name or a whole number, without making a value.
  void IdentProperty(std::string_view prefix, std::string_view name, std::string_view ident, int indent);
  void IntProperty(std::string_view prefix, std::string_view name, std::int64_t value, int indent);
  void EndObject(int indent);
  // Room for about this many bytes of text, ahead of printing them.
  void Reserve(std::size_t bytes) {
    if (size_ < used_ + bytes) Resize(used_ + bytes);
  }
  void Object(const TFormObject& object, int indent);
  // The text so far; printing may go on after it.
  std::string& Text() {
    out_.assign(buf_.get(), used_);
    return out_;
  }

 private:
  void Value(const TFormValue& v, int indent, bool afterName);
  void PropertyStart(std::string_view prefix, std::string_view name, int indent);
  // Room for n more bytes at the write position.
  char* Room(std::size_t n) {
    if (size_ - used_ < n) Grow(n);
    return buf_.get() + used_;
  }
  void Grow(std::size_t n);
  void Resize(std::size_t size);
  void Put(std::string_view s) {
    if (s.empty()) return;
    std::memcpy(Room(s.size()), s.data(), s.size());
    used_ += s.size();
  }
  void Put(char c) {
    *Room(1) = c;
    ++used_;
  }
  void Blanks(int n) {
    const auto count = static_cast<std::size_t>(n > 0 ? n : 0);
    if (count == 0) return;
    std::memset(Room(count), ' ', count);
    used_ += count;
  }
  void StringTokens(const UnicodeString& s, std::size_t from, std::size_t to);

  // Written bytes, then spare room that is never zeroed: a string would clear
  // every byte it grows by, most of which the next Put overwrites anyway.
  std::unique_ptr<char[]> buf_;
  std::size_t size_ = 0;
  std::size_t used_ = 0;
  std::string out_;  // the text handed out by Text()
};

// Float text as form files hold it ("44.979166666666670000").
std::string FormatFormFloat(double value);
char* FormatFormFloatTo(char* buf, double value);
