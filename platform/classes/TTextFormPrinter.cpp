#include "platform/classes/TTextFormPrinter.h"

#include <charconv>
#include <cmath>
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

void AppendTokens(std::string& out, const UnicodeString& s, std::size_t from, std::size_t to) {
  bool inQuote = false;
  char num[8];
  for (std::size_t i = from; i < to; ++i) {
    const char16_t c = s[i];
    if (Printable(c)) {
      if (!inQuote) {
        out += '\'';
        inQuote = true;
      }
      out += static_cast<char>(c);
    } else {
      if (inQuote) {
        out += '\'';
        inQuote = false;
      }
      out += '#';
      auto [e, ec] = std::to_chars(num, num + sizeof num, static_cast<unsigned>(c));
      out.append(num, e);
    }
  }
  if (inQuote) out += '\'';
}

void Indent(std::string& out, int n) {
  out.append(static_cast<std::size_t>(n), ' ');
}

}  // namespace

void TTextFormPrinter::BeginObject(TFormObjectKind kind, std::string_view name, std::string_view className,
                                   int index, int indent) {
  Indent(out_, indent);
  out_ += kind == TFormObjectKind::Inherited ? "inherited "
          : kind == TFormObjectKind::Inline  ? "inline "
                                             : "object ";
  if (!name.empty()) {
    out_ += name;
    out_ += ": ";
  }
  out_ += className;
  if (index >= 0) {
    out_ += " [";
    out_ += std::to_string(index);
    out_ += ']';
  }
  out_ += "\r\n";
}

void TTextFormPrinter::EndObject(int indent) {
  Indent(out_, indent);
  out_ += "end\r\n";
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

void TTextFormPrinter::Property(std::string_view prefix, std::string_view name, const TFormValue& value,
                                int indent) {
  Indent(out_, indent);
  out_ += prefix;
  out_ += name;
  out_ += " =";
  Value(value, indent, true);
  out_ += "\r\n";
}

// Writes the value after "Name =" (afterName) or as a list item line
// already indented; leaves the line open.
void TTextFormPrinter::Value(const TFormValue& v, int indent, bool afterName) {
  std::string& out = out_;
  const char* sep = afterName ? " " : "";
  switch (v.Kind) {
    case TValueKind::Integer:
      out += sep;
      out += std::to_string(v.Int);
      break;
    case TValueKind::Float:
      out += sep;
      {
        char buf[64];
        out.append(buf, FormatFormFloatTo(buf, v.Float));
      }
      break;
    case TValueKind::Ident:
      out += sep;
      out += v.Ident;
      break;
    case TValueKind::Set: {
      out += sep;
      out += '[';
      for (std::size_t i = 0; i < v.Set.size(); ++i) {
        if (i) out += ", ";
        out += v.Set[i];
      }
      out += ']';
      break;
    }
    case TValueKind::String: {
      const std::size_t n = v.Str.size();
      out += sep;  // "Caption = " keeps its blank; an item line holds only its indentation
      if (n == 0) {
        out += "''";
      } else if (n <= kFragment) {
        AppendTokens(out, v.Str, 0, n);
      } else {
        for (std::size_t i = 0; i < n; i += kFragment) {
          out += "\r\n";
          Indent(out, indent + 2);
          AppendTokens(out, v.Str, i, std::min(i + kFragment, n));
          if (i + kFragment < n) out += " +";
        }
      }
      break;
    }
    case TValueKind::List: {
      out += sep;
      out += '(';
      for (const TFormValue& item : v.List) {
        out += "\r\n";
        Indent(out, indent + 2);
        Value(item, indent + 2, false);
      }
      out += ')';
      break;
    }
    case TValueKind::Binary: {
      out += sep;
      out += '{';
      static const char* hex = "0123456789ABCDEF";
      for (std::size_t i = 0; i < v.Bytes.size(); ++i) {
        if (i % kHexBytes == 0) {
          out += "\r\n";
          Indent(out, indent + 2);
        }
        const auto b = static_cast<unsigned char>(v.Bytes[i]);
        out += hex[b >> 4];
        out += hex[b & 15];
      }
      out += '}';
      break;
    }
    case TValueKind::Collection: {
      out += sep;
      out += '<';
      for (std::size_t i = 0; i < v.Items.size(); ++i) {
        out += "\r\n";
        Indent(out, indent + 2);
        out += "item\r\n";
        for (const TFormProperty& p : v.Items[i]) Property(p.Name, p.Value, indent + 4);
        Indent(out, indent + 2);
        out += "end";
      }
      out += '>';
      break;
    }
  }
}

std::string FormatFormFloat(double value) {
  char buf[64];
  return std::string(buf, FormatFormFloatTo(buf, value));
}

// Writes the text into buf (64 bytes are enough) and returns its end.
char* FormatFormFloatTo(char* buf, double value) {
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
  if (exponent >= 0) {
    for (int i = 0; i <= exponent; ++i) *o++ = i < nd ? digits[i] : '0';
    *o++ = '.';
    int written = 0;
    for (int i = exponent + 1; i < nd && written < 18; ++i, ++written) *o++ = digits[i];
    for (; written < 18; ++written) *o++ = '0';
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

std::string PrintTextForm(const TFormObject& root) {
  TTextFormPrinter p;
  p.Object(root, 0);
  return std::move(p.Text());
}
