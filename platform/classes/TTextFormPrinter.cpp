#include "platform/classes/TTextFormPrinter.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "platform/rtl/CodePage.h"

namespace {

constexpr std::size_t kFragment = 64;  // characters per string line
constexpr std::size_t kHexBytes = 32;  // bytes per binary line

// Each quoted character and each #n counts as one character of a fragment.
bool Printable(char16_t c) {
  return c >= 32 && c <= 126 && c != u'\'';
}

// Names and prefixes are short: up to 16 bytes are moved as two loads and
// two stores that may overlap, cheaper than a call to memcpy. An empty view
// may hold no address, which memcpy must not see.
char* Copy(char* o, std::string_view s) {
  const std::size_t n = s.size();
  const char* p = s.data();
  if (n >= 8 && n <= 16) {
    std::uint64_t a, b;
    std::memcpy(&a, p, 8);
    std::memcpy(&b, p + n - 8, 8);
    std::memcpy(o, &a, 8);
    std::memcpy(o + n - 8, &b, 8);
  } else if (n >= 4 && n < 8) {
    std::uint32_t a, b;
    std::memcpy(&a, p, 4);
    std::memcpy(&b, p + n - 4, 4);
    std::memcpy(o, &a, 4);
    std::memcpy(o + n - 4, &b, 4);
  } else if (n < 4) {
    for (std::size_t i = 0; i < n; ++i) o[i] = p[i];
  } else {
    std::memcpy(o, p, n);
  }
  return o + n;
}

}  // namespace

void TTextFormPrinter::Grow(std::size_t n) {
  Resize(std::max(size_ * 2, used_ + n + 256));
}

void TTextFormPrinter::Resize(std::size_t size) {
  auto bigger = std::make_unique_for_overwrite<char[]>(size);
  if (used_ != 0) std::memcpy(bigger.get(), buf_.get(), used_);
  buf_ = std::move(bigger);
  size_ = size;
}

void TTextFormPrinter::StringTokens(const UnicodeString& s, std::size_t from, std::size_t to) {
  // At most "'" + c + "'" or "#65535" per character.
  char* const start = Room((to - from) * 7 + 2);
  char* o = start;
  bool inQuote = false;
  for (std::size_t i = from; i < to; ++i) {
    const char16_t c = s[i];
    if (Printable(c)) {
      if (!inQuote) {
        *o++ = '\'';
        inQuote = true;
      }
      *o++ = static_cast<char>(c);
    } else {
      if (inQuote) {
        *o++ = '\'';
        inQuote = false;
      }
      *o++ = '#';
      o = std::to_chars(o, o + 5, static_cast<unsigned>(c)).ptr;
    }
  }
  if (inQuote) *o++ = '\'';
  used_ += static_cast<std::size_t>(o - start);
}

void TTextFormPrinter::BeginObject(TFormObjectKind kind, std::string_view name, std::string_view className,
                                   int index, int indent) {
  Blanks(indent);
  Put(kind == TFormObjectKind::Inherited ? std::string_view("inherited ")
      : kind == TFormObjectKind::Inline  ? std::string_view("inline ")
                                         : std::string_view("object "));
  if (!name.empty()) {
    Put(name);
    Put(": ");
  }
  Put(className);
  if (index >= 0) {
    Put(" [");
    char num[16];
    Put(std::string_view(num,
                         static_cast<std::size_t>(std::to_chars(num, num + sizeof num, index).ptr - num)));
    Put(']');
  }
  Put("\r\n");
}

void TTextFormPrinter::EndObject(int indent) {
  Blanks(indent);
  Put("end\r\n");
}

void TTextFormPrinter::Object(const TFormObject& o, int indent) {
  BeginObject(o.Kind, o.Name, o.ClassName, o.Index, indent);
  for (const TFormProperty& p : o.Properties) Property(p.Name, p.Value, indent + 2);
  for (const TFormObject& c : o.Children) Object(c, indent + 2);
  EndObject(indent);
}

void TTextFormPrinter::Property(std::string_view name, const TFormValue& value, int indent) {
  Property(std::string_view(), name, value, indent);
}

// Indentation, name and " =".
void TTextFormPrinter::PropertyStart(std::string_view prefix, std::string_view name, int indent) {
  const auto blanks = static_cast<std::size_t>(indent > 0 ? indent : 0);
  char* const start = Room(blanks + 8 + prefix.size() + name.size() + 2);
  char* o = start;
  // Eight blanks at a time; the room allows for the overshoot.
  for (std::size_t i = 0; i < blanks; i += 8) std::memcpy(o + i, "        ", 8);
  o += blanks;
  o = Copy(o, prefix);
  o = Copy(o, name);
  *o++ = ' ';
  *o++ = '=';
  used_ += static_cast<std::size_t>(o - start);
}

void TTextFormPrinter::Property(std::string_view prefix, std::string_view name, const TFormValue& value,
                                int indent) {
  PropertyStart(prefix, name, indent);
  Value(value, indent, true);
  Put("\r\n");
}

void TTextFormPrinter::IdentProperty(std::string_view prefix, std::string_view name, std::string_view ident,
                                     int indent) {
  PropertyStart(prefix, name, indent);
  char* const start = Room(ident.size() + 3);
  char* o = start;
  *o++ = ' ';
  o = Copy(o, ident);
  *o++ = '\r';
  *o++ = '\n';
  used_ += static_cast<std::size_t>(o - start);
}

void TTextFormPrinter::IntProperty(std::string_view prefix, std::string_view name, std::int64_t value,
                                   int indent) {
  PropertyStart(prefix, name, indent);
  char* const start = Room(24);
  char* o = start;
  *o++ = ' ';
  o = std::to_chars(o, o + 21, value).ptr;
  *o++ = '\r';
  *o++ = '\n';
  used_ += static_cast<std::size_t>(o - start);
}

// Writes the value after "Name =" (afterName) or as a list item line
// already indented; leaves the line open.
void TTextFormPrinter::Value(const TFormValue& v, int indent, bool afterName) {
  const std::string_view sep = afterName ? " " : "";
  switch (v.Kind) {
    case TValueKind::Integer: {
      Put(sep);
      char* const start = Room(21);
      used_ += static_cast<std::size_t>(std::to_chars(start, start + 21, v.Int).ptr - start);
      break;
    }
    case TValueKind::Float: {
      Put(sep);
      char* const start = Room(64);
      used_ += static_cast<std::size_t>(FormatFormFloatTo(start, v.Float) - start);
      break;
    }
    case TValueKind::Ident:
      Put(sep);
      Put(v.Ident);
      break;
    case TValueKind::Set: {
      Put(sep);
      Put('[');
      for (std::size_t i = 0; i < v.Set.size(); ++i) {
        if (i) Put(", ");
        Put(v.Set[i]);
      }
      Put(']');
      break;
    }
    case TValueKind::String: {
      const std::size_t n = v.Str.size();
      Put(sep);  // "Caption = " keeps its blank; an item line holds only its indentation
      if (n == 0) {
        Put("''");
      } else if (n <= kFragment) {
        StringTokens(v.Str, 0, n);
      } else {
        for (std::size_t i = 0; i < n; i += kFragment) {
          Put("\r\n");
          Blanks(indent + 2);
          StringTokens(v.Str, i, std::min(i + kFragment, n));
          if (i + kFragment < n) Put(" +");
        }
      }
      break;
    }
    case TValueKind::List: {
      Put(sep);
      Put('(');
      for (const TFormValue& item : v.List) {
        Put("\r\n");
        Blanks(indent + 2);
        Value(item, indent + 2, false);
      }
      Put(')');
      break;
    }
    case TValueKind::Binary: {
      Put(sep);
      Put('{');
      static const char* hex = "0123456789ABCDEF";
      for (std::size_t i = 0; i < v.Bytes.size(); ++i) {
        if (i % kHexBytes == 0) {
          Put("\r\n");
          Blanks(indent + 2);
        }
        const auto b = static_cast<unsigned char>(v.Bytes[i]);
        char* o = Room(2);
        o[0] = hex[b >> 4];
        o[1] = hex[b & 15];
        used_ += 2;
      }
      Put('}');
      break;
    }
    case TValueKind::Collection: {
      Put(sep);
      Put('<');
      for (std::size_t i = 0; i < v.Items.size(); ++i) {
        Put("\r\n");
        Blanks(indent + 2);
        Put("item\r\n");
        for (const TFormProperty& p : v.Items[i]) Property(p.Name, p.Value, indent + 4);
        Blanks(indent + 2);
        Put("end");
      }
      Put('>');
      break;
    }
  }
}

std::string FormatFormFloat(double value) {
  char buf[64];
  return std::string(buf, FormatFormFloatTo(buf, value));
}

namespace {

char* FormatFloatExactly(char* buf, double value);

// Forms repeat the same few sizes over and over, so the last texts made are
// kept by the bits of their value (per thread, no locking).
struct FloatText {
  std::uint64_t bits = 0;
  unsigned char size = 0;  // 0: empty slot
  char text[31];
};

}  // namespace

// Writes the text into buf (64 bytes are enough) and returns its end.
char* FormatFormFloatTo(char* buf, double value) {
  thread_local FloatText cache[512];
  std::uint64_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  FloatText& slot = cache[(bits * 0x9E3779B97F4A7C15ull) >> 55];
  if (slot.size && slot.bits == bits) {
    std::memcpy(buf, slot.text, slot.size);
    return buf + slot.size;
  }
  char* end = FormatFloatExactly(buf, value);
  const auto size = static_cast<std::size_t>(end - buf);
  if (size <= sizeof slot.text) {
    slot.bits = bits;
    slot.size = static_cast<unsigned char>(size);
    std::memcpy(slot.text, buf, size);
  }
  return end;
}

namespace {

// Sign, 41 digits, point and 18 decimals fit the 64 bytes.
constexpr int kMaxFixedExponent = 40;

char* FormatFloatExactly(char* buf, double value) {
  static const char kZero[] = "0.000000000000000000";
  if (!std::isfinite(value) || value == 0.0) {
    std::memcpy(buf, kZero, sizeof kZero - 1);
    return buf + sizeof kZero - 1;
  }
  // 16 significant digits, then fixed notation with 18 decimals.
  char sci[40];
  char* end = std::to_chars(sci, sci + sizeof sci, value, std::chars_format::scientific, 15).ptr;
  const char* p = sci;
  const bool negative = *p == '-';
  if (negative) ++p;
  char digits[20];
  int nd = 0;
  digits[nd++] = *p++;
  if (*p == '.') ++p;
  while (p < end && *p != 'e') digits[nd++] = *p++;
  int exponent = 0;
  std::from_chars(p + 1 + (p[1] == '+'), end, exponent);
  char* o = buf;
  if (negative) *o++ = '-';
  if (exponent > kMaxFixedExponent) {
    // Too long in fixed notation for the buffer (up to 309 digits): the 16
    // digits with an exponent, which read back to the same value.
    *o++ = digits[0];
    *o++ = '.';
    for (int i = 1; i < nd; ++i) *o++ = digits[i];
    *o++ = 'E';
    return std::to_chars(o, o + 4, exponent).ptr;
  }
  if (exponent >= 0) {
    for (int i = 0; i <= exponent; ++i) *o++ = i < nd ? digits[i] : '0';
    *o++ = '.';
    int written = 0;
    for (int i = exponent + 1; i < nd && written < 18; ++i, ++written) *o++ = digits[i];
    for (; written < 18; ++written) *o++ = '0';
  } else if (-exponent - 1 + nd > 18) {
    // The 18 decimals end before the 16 digits do: rounded there, so that the
    // text reads back to a value that writes the same text.
    o = std::to_chars(o, buf + 64, std::fabs(value), std::chars_format::fixed, 18).ptr;
  } else {
    *o++ = '0';
    *o++ = '.';
    int written = 0;
    for (int i = 0; i < -exponent - 1 && written < 18; ++i, ++written) *o++ = '0';
    for (int i = 0; i < nd && written < 18; ++i, ++written) *o++ = digits[i];
    for (; written < 18; ++written) *o++ = '0';
  }
  // A value that rounds to zero in 18 decimals has no sign.
  if (negative && std::memcmp(buf + 1, kZero, sizeof kZero - 1) == 0) {
    std::memmove(buf, buf + 1, sizeof kZero - 1);
    --o;
  }
  return o;
}

}  // namespace

std::string PrintTextForm(const TFormObject& root) {
  TTextFormPrinter p;
  p.Object(root, 0);
  return std::move(p.Text());
}
