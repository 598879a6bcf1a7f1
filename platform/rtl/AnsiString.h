#pragma once
// The class library's 8-bit string: bytes in the ANSI code page (Windows-1252).
// Positions are 1-based, as in the class library.
//
// Text written in the source (UTF-8) converts on construction, so
// AnsiString("Página") holds the single byte 0xE1 for "á". Bytes that are
// already ANSI (read from a file, say) come in through FromBytes.

#include <compare>
#include <string>
#include <string_view>

#include "platform/rtl/UnicodeString.h"

class AnsiString {
 public:
  AnsiString() = default;
  AnsiString(const char* utf8);  // NOLINT: literals convert implicitly, as in the class library
  explicit AnsiString(std::string_view utf8);
  explicit AnsiString(char ansiChar, int count = 1) : bytes_(count > 0 ? count : 0, ansiChar) {}

  static AnsiString FromBytes(std::string ansiBytes);
  static AnsiString FromUtf8(std::string_view utf8) { return AnsiString(utf8); }
  static AnsiString FromUnicode(std::u16string_view text);

  const std::string& Bytes() const { return bytes_; }
  std::string& Bytes() { return bytes_; }
  const char* c_str() const { return bytes_.c_str(); }
  UnicodeString ToUnicode() const;
  std::string ToUtf8() const;

  int Length() const { return static_cast<int>(bytes_.size()); }
  bool IsEmpty() const { return bytes_.empty(); }

  // 1-based access; index must lie in 1..Length().
  char operator[](int index) const { return bytes_[static_cast<size_t>(index - 1)]; }
  char& operator[](int index) { return bytes_[static_cast<size_t>(index - 1)]; }

  // Count characters from 1-based index; out-of-range parts are left out.
  AnsiString SubString(int index, int count) const;
  // 1-based position of the first occurrence, 0 when absent (or sub is empty).
  int Pos(const AnsiString& sub) const;
  AnsiString& Insert(const AnsiString& text, int index);
  AnsiString& Delete(int index, int count);

  AnsiString& operator+=(const AnsiString& other) {
    bytes_ += other.bytes_;
    return *this;
  }
  AnsiString& operator+=(char ansiChar) {
    bytes_ += ansiChar;
    return *this;
  }
  friend AnsiString operator+(AnsiString a, const AnsiString& b) { return a += b; }
  friend bool operator==(const AnsiString& a, const AnsiString& b) { return a.bytes_ == b.bytes_; }
  friend std::strong_ordering operator<=>(const AnsiString& a, const AnsiString& b) {
    return a.bytes_ <=> b.bytes_;
  }

 private:
  std::string bytes_;
};
