/*
 * Builds AnsiString values, which hold Windows-1252 bytes, from UTF-8 or UTF-16 through the
 * CodePage conversions. Its editing methods take 1-based positions and clamp or ignore
 * out-of-range ones instead of rejecting them.
 */
#include "platform/rtl/AnsiString.h"

#include <algorithm>

#include "platform/rtl/CodePage.h"

namespace {

std::string Utf8ToAnsiBytes(std::string_view utf8) {
  // Pure ASCII is the same in both encodings, so it is copied without decoding.
  if (std::all_of(utf8.begin(), utf8.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
    return std::string(utf8);
  // Text that is not UTF-8 is taken as ANSI bytes already.
  if (!IsValidUtf8(utf8)) return std::string(utf8);
  // Characters the code page lacks become '?' here.
  return UnicodeToAnsi(Utf8ToUnicode(utf8));
}

}  // namespace

AnsiString::AnsiString(const char* utf8) : bytes_(utf8 ? Utf8ToAnsiBytes(utf8) : std::string()) {}

AnsiString::AnsiString(std::string_view utf8) : bytes_(Utf8ToAnsiBytes(utf8)) {}

AnsiString AnsiString::FromBytes(std::string ansiBytes) {
  AnsiString s;
  s.bytes_ = std::move(ansiBytes);
  return s;
}

AnsiString AnsiString::FromUnicode(std::u16string_view text) { return FromBytes(UnicodeToAnsi(text)); }

UnicodeString AnsiString::ToUnicode() const { return AnsiToUnicode(bytes_); }

std::string AnsiString::ToUtf8() const { return UnicodeToUtf8(AnsiToUnicode(bytes_)); }

AnsiString AnsiString::SubString(int index, int count) const {
  // A start before 1 eats into the count: SubString(-1, 4) keeps 4 + (-2) = 2 bytes from position
  // 1.
  if (index < 1) {
    count += index - 1;
    index = 1;
  }
  if (count <= 0 || index > Length()) return {};
  return FromBytes(bytes_.substr(static_cast<size_t>(index - 1), static_cast<size_t>(count)));
}

int AnsiString::Pos(const AnsiString& sub) const {
  if (sub.IsEmpty()) return 0;
  const auto at = bytes_.find(sub.bytes_);
  return at == std::string::npos ? 0 : static_cast<int>(at) + 1;
}

AnsiString& AnsiString::Insert(const AnsiString& text, int index) {
  // Index 0 or less prepends, and anything past the end appends.
  index = std::clamp(index, 1, Length() + 1);
  bytes_.insert(static_cast<size_t>(index - 1), text.bytes_);
  return *this;
}

AnsiString& AnsiString::Delete(int index, int count) {
  // A count running past the end erases to the end; any other bad argument leaves the string as it
  // is.
  if (index >= 1 && index <= Length() && count > 0) bytes_.erase(static_cast<size_t>(index - 1), static_cast<size_t>(count));
  return *this;
}
