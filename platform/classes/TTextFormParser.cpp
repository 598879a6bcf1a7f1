#include "platform/classes/TTextFormParser.h"

#include <charconv>
#include <string>

#include "platform/classes/EReadError.h"
#include "platform/classes/TIdentMap.h"
#include "platform/rtl/CodePage.h"

namespace {

constexpr int kMaxDepth = 200;  // nesting of objects, lists and collections

bool IsIdentStart(unsigned char c) {
  return c == '_' || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c >= 0x80;
}
bool IsIdentChar(unsigned char c) {
  return IsIdentStart(c) || (c >= '0' && c <= '9');
}
bool IsDigit(unsigned char c) {
  return c >= '0' && c <= '9';
}
int HexValue(unsigned char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

class Parser {
 public:
  Parser(std::string_view text, bool utf8) : s_(text), utf8_(utf8) {}

  TFormObject ParseFile() {
    SkipWs();
    TFormObject root = ParseObject(0);
    SkipWs();
    if (pos_ < s_.size()) Fail("Text after the end of the root object");
    return root;
  }

 private:
  [[noreturn]] void Fail(const std::string& what) const { throw EParserError(Utf8ToUnicode(what), line_); }

  bool AtEnd() const { return pos_ >= s_.size(); }
  unsigned char Peek(std::size_t ahead = 0) const {
    return pos_ + ahead < s_.size() ? static_cast<unsigned char>(s_[pos_ + ahead]) : 0;
  }

  void SkipWs() {
    while (pos_ < s_.size()) {
      const char c = s_[pos_];
      if (c == ' ' || c == '\t') {
        ++pos_;
      } else if (c == '\n') {
        ++pos_;
        ++line_;
      } else if (c == '\r') {
        ++pos_;
        if (pos_ < s_.size() && s_[pos_] == '\n') ++pos_;
        ++line_;
      } else {
        break;
      }
    }
  }

  std::string_view Ident() {
    if (!IsIdentStart(Peek())) Fail("Identifier expected");
    const std::size_t start = pos_;
    while (pos_ < s_.size() && IsIdentChar(static_cast<unsigned char>(s_[pos_]))) ++pos_;
    return s_.substr(start, pos_ - start);
  }

  void Expect(char c, const char* what) {
    SkipWs();
    if (Peek() != static_cast<unsigned char>(c)) Fail(std::string(what) + " expected");
    ++pos_;
  }

  TFormObject ParseObject(int depth) {
    if (depth > kMaxDepth) Fail("Objects nested too deeply");
    TFormObject obj;
    obj.Line = line_;
    const std::string_view word = Ident();
    if (SameIdent(word, "object"))
      obj.Kind = TFormObjectKind::Object;
    else if (SameIdent(word, "inherited"))
      obj.Kind = TFormObjectKind::Inherited;
    else if (SameIdent(word, "inline"))
      obj.Kind = TFormObjectKind::Inline;
    else
      Fail("'object' expected");
    SkipWs();
    std::string first(Ident());
    SkipWs();
    if (Peek() == ':') {
      ++pos_;
      SkipWs();
      obj.Name = std::move(first);
      obj.ClassName = std::string(Ident());
      SkipWs();
    } else {
      obj.ClassName = std::move(first);
    }
    if (Peek() == '[') {
      ++pos_;
      SkipWs();
      if (!IsDigit(Peek())) Fail("Child index expected");
      obj.Index = static_cast<int>(ParseUnsigned());
      Expect(']', "']'");
      SkipWs();
    }
    // Properties, then child objects, then "end".
    obj.Properties.reserve(24);
    for (;;) {
      SkipWs();
      if (AtEnd()) Fail("'end' expected");
      const std::size_t save = pos_;
      const int saveLine = line_;
      const std::string_view w = Ident();
      if (SameIdent(w, "end")) break;
      if (SameIdent(w, "object") || SameIdent(w, "inherited") || SameIdent(w, "inline")) {
        pos_ = save;
        line_ = saveLine;
        obj.Children.push_back(ParseObject(depth + 1));
        continue;
      }
      if (!obj.Children.empty()) Fail("Property after a child object");
      pos_ = save;
      line_ = saveLine;
      ParseProperty(obj.Properties.emplace_back(), depth);
    }
    return obj;
  }

  void ParseProperty(TFormProperty& p, int depth) {
    p.Line = line_;
    p.Name = std::string(Ident());
    while (Peek() == '.') {
      ++pos_;
      p.Name += '.';
      p.Name += Ident();
    }
    Expect('=', "'='");
    SkipWs();
    ParseValue(p.Value, depth);
  }

  std::int64_t ParseUnsigned() {
    std::int64_t v = 0;
    const char* b = s_.data() + pos_;
    const char* e = s_.data() + s_.size();
    auto [ptr, ec] = std::from_chars(b, e, v);
    if (ec != std::errc()) Fail("Integer out of range");
    pos_ += static_cast<std::size_t>(ptr - b);
    return v;
  }

  void ParseValue(TFormValue& v, int depth) {
    if (depth > kMaxDepth) Fail("Values nested too deeply");
    v.Line = line_;
    const unsigned char c = Peek();
    if (c == '-' || IsDigit(c)) {
      ParseNumber(v);
      return;
    }
    if (c == '$') {
      ++pos_;
      std::uint64_t u = 0;
      int digits = 0;
      while (HexValue(Peek()) >= 0) {
        if (++digits > 16) Fail("Integer out of range");
        u = (u << 4) | static_cast<unsigned>(HexValue(Peek()));
        ++pos_;
      }
      if (digits == 0) Fail("Hexadecimal digits expected");
      v.Kind = TValueKind::Integer;
      v.Int = static_cast<std::int64_t>(u);
      return;
    }
    if (c == '\'' || c == '#') {
      v.Kind = TValueKind::String;
      v.Str = ParseString();
      return;
    }
    if (c == '[') {
      ++pos_;
      v.Kind = TValueKind::Set;
      SkipWs();
      if (Peek() == ']') {
        ++pos_;
        return;
      }
      for (;;) {
        SkipWs();
        v.Set.emplace_back(Ident());
        SkipWs();
        if (Peek() == ',') {
          ++pos_;
          continue;
        }
        if (Peek() == ']') {
          ++pos_;
          break;
        }
        Fail("',' or ']' expected");
      }
      return;
    }
    if (c == '(') {
      ++pos_;
      v.Kind = TValueKind::List;
      for (;;) {
        SkipWs();
        if (AtEnd()) Fail("')' expected");
        if (Peek() == ')') {
          ++pos_;
          break;
        }
        ParseValue(v.List.emplace_back(), depth + 1);
      }
      return;
    }
    if (c == '{') {
      ++pos_;
      v.Kind = TValueKind::Binary;
      for (;;) {
        SkipWs();
        if (AtEnd()) Fail("'}' expected");
        if (Peek() == '}') {
          ++pos_;
          break;
        }
        const int hi = HexValue(Peek());
        const int lo = HexValue(Peek(1));
        if (hi < 0 || lo < 0) Fail("Invalid binary data");
        v.Bytes += static_cast<char>((hi << 4) | lo);
        pos_ += 2;
      }
      return;
    }
    if (c == '<') {
      ++pos_;
      v.Kind = TValueKind::Collection;
      for (;;) {
        SkipWs();
        if (AtEnd()) Fail("'>' expected");
        if (Peek() == '>') {
          ++pos_;
          break;
        }
        if (!SameIdent(Ident(), "item")) Fail("'item' expected");
        std::vector<TFormProperty> item;
        for (;;) {
          SkipWs();
          if (AtEnd()) Fail("'end' expected");
          const std::size_t save = pos_;
          if (SameIdent(Ident(), "end")) break;
          pos_ = save;
          ParseProperty(item.emplace_back(), depth + 1);
        }
        v.Items.push_back(std::move(item));
      }
      return;
    }
    if (IsIdentStart(c)) {
      v.Kind = TValueKind::Ident;
      v.Ident = std::string(Ident());
      while (Peek() == '.' && IsIdentStart(Peek(1))) {
        ++pos_;
        v.Ident += '.';
        v.Ident += Ident();
      }
      return;
    }
    Fail("Invalid property value");
  }

  void ParseNumber(TFormValue& v) {
    const std::size_t start = pos_;
    if (Peek() == '-') ++pos_;
    if (!IsDigit(Peek())) Fail("Number expected");
    while (IsDigit(Peek())) ++pos_;
    bool isFloat = false;
    if (Peek() == '.' && IsDigit(Peek(1))) {
      isFloat = true;
      ++pos_;
      while (IsDigit(Peek())) ++pos_;
    } else if (Peek() == '.' && !IsIdentStart(Peek(1))) {
      isFloat = true;  // "1." is a float
      ++pos_;
    }
    if (Peek() == 'e' || Peek() == 'E') {
      std::size_t q = pos_ + 1;
      if (q < s_.size() && (s_[q] == '+' || s_[q] == '-')) ++q;
      if (q < s_.size() && IsDigit(static_cast<unsigned char>(s_[q]))) {
        isFloat = true;
        pos_ = q;
        while (IsDigit(Peek())) ++pos_;
      }
    }
    const std::size_t end = pos_;
    const unsigned char suffix = Peek();
    if (suffix == 's' || suffix == 'S' || suffix == 'd' || suffix == 'D' || suffix == 'c' || suffix == 'C') {
      isFloat = true;
      v.FloatSuffix = static_cast<char>(suffix | 0x20);
      ++pos_;
    }
    if (IsIdentChar(Peek())) Fail("Invalid number");
    const char* b = s_.data() + start;
    const char* e = s_.data() + end;
    if (isFloat) {
      v.Kind = TValueKind::Float;
      auto [ptr, ec] = std::from_chars(b, e, v.Float);
      if (ec != std::errc() || ptr != e) Fail("Invalid floating-point number");
    } else {
      v.Kind = TValueKind::Integer;
      auto [ptr, ec] = std::from_chars(b, e, v.Int);
      if (ec != std::errc() || ptr != e) Fail("Integer out of range");
    }
    return;
  }

  // Pieces next to each other, and "+" between strings, join.
  UnicodeString ParseString() {
    UnicodeString out;
    for (;;) {
      ParsePieces(out);
      const std::size_t save = pos_;
      const int saveLine = line_;
      SkipWs();
      if (Peek() == '+') {
        ++pos_;
        SkipWs();
        if (Peek() != '\'' && Peek() != '#') Fail("String expected after '+'");
        continue;
      }
      pos_ = save;
      line_ = saveLine;
      return out;
    }
  }

  void ParsePieces(UnicodeString& out) {
    for (;;) {
      const unsigned char c = Peek();
      if (c == '\'') {
        ++pos_;
        // Plain ASCII runs (the usual case) go straight into the result.
        bool high = false;
        std::string raw;
        for (;;) {
          const std::size_t start = pos_;
          while (pos_ < s_.size()) {
            const unsigned char ch = static_cast<unsigned char>(s_[pos_]);
            if (ch == '\'' || ch == '\r' || ch == '\n') break;
            high |= ch >= 0x80;
            ++pos_;
          }
          if (high)
            raw.append(s_.data() + start, pos_ - start);
          else
            out.append(s_.begin() + static_cast<std::ptrdiff_t>(start),
                       s_.begin() + static_cast<std::ptrdiff_t>(pos_));
          if (AtEnd() || Peek() != '\'') Fail("Unterminated string");
          if (Peek(1) == '\'') {  // a doubled quote stands for one
            if (high)
              raw += '\'';
            else
              out += u'\'';
            pos_ += 2;
            continue;
          }
          ++pos_;
          break;
        }
        if (high) AppendRaw(out, raw);
      } else if (c == '#') {
        ++pos_;
        if (!IsDigit(Peek())) Fail("Character code expected after '#'");
        std::int64_t code = 0;
        while (IsDigit(Peek())) {
          code = code * 10 + (Peek() - '0');
          if (code > 0xFFFF) Fail("Character code out of range");
          ++pos_;
        }
        out += static_cast<char16_t>(code);
      } else {
        return;
      }
    }
  }

  void AppendRaw(UnicodeString& out, const std::string& raw) {
    bool ascii = true;
    for (unsigned char ch : raw)
      if (ch >= 0x80) {
        ascii = false;
        break;
      }
    if (ascii) {
      out.append(raw.begin(), raw.end());
    } else {
      out += utf8_ ? Utf8ToUnicode(raw) : AnsiToUnicode(raw);
    }
  }

  std::string_view s_;
  bool utf8_;
  std::size_t pos_ = 0;
  int line_ = 1;
};

}  // namespace

TFormObject ParseTextForm(std::string_view text) {
  bool bom = false;
  if (text.size() >= 3 && static_cast<unsigned char>(text[0]) == 0xEF &&
      static_cast<unsigned char>(text[1]) == 0xBB && static_cast<unsigned char>(text[2]) == 0xBF) {
    text.remove_prefix(3);
    bom = true;
  }
  if (!text.empty() && (static_cast<unsigned char>(text[0]) == 0xFF || text.substr(0, 4) == "TPF0"))
    throw EParserError("Binary form files are not supported", 1);
  bool utf8 = bom;
  if (!utf8) {
    bool high = false;
    for (char ch : text)
      if (static_cast<unsigned char>(ch) >= 0x80) {
        high = true;
        break;
      }
    utf8 = high && IsValidUtf8(text);
  }
  Parser parser(text, utf8);
  return parser.ParseFile();
}
