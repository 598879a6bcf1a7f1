/*
 * Parses the text form of a component stream: headers of the form "object|inherited|inline Name:
 * Class [index]", then properties, then child objects, then "end". ParseTextForm strips a UTF-8
 * byte-order mark, refuses binary forms, and decides once whether string bytes above 127 are UTF-8
 * or ANSI. It then runs a recursive-descent Parser that reports each object start, property and
 * object end to a TTextFormHandler. TreeBuilder is the handler behind the tree-returning overload:
 * it keeps a stack of the objects being filled. Every error raises EParserError with the line the
 * parser has reached.
 */
#include "platform/classes/TTextFormParser.h"

#include <bit>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <string>

#include "platform/classes/EReadError.h"
#include "platform/classes/TIdentMap.h"
#include "platform/rtl/CodePage.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// Checked by ParseObject and ParseValue; levels 0 through 200 pass, and deeper input fails instead
// of recursing further, which bounds stack use.
constexpr int kMaxDepth = 200;  // nesting of objects, lists and collections

// Bit 1: may start a name; bit 2: may follow in one.
constexpr auto kIdentTable = [] {
  // The array is wrapped in a struct so the constexpr lambda can return it by value.
  struct Table {
    unsigned char bits[256] = {};
  } t;
  for (int c = 0; c < 256; ++c) {
    // Every byte from 0x80 up counts as a letter, so UTF-8 or ANSI letters pass in names without
    // decoding; for example 'a' gets 3, '5' gets 2 and '-' gets 0.
    const bool start = c == '_' || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c >= 0x80;
    t.bits[c] = static_cast<unsigned char>((start ? 1 : 0) | (start || (c >= '0' && c <= '9') ? 2 : 0));
  }
  return t;
}();

bool IsIdentStart(unsigned char c) {
  return kIdentTable.bits[c] & 1;
}
bool IsIdentChar(unsigned char c) {
  return kIdentTable.bits[c] & 2;
}
// Widens ASCII in place; appending a range of chars to a UTF-16 string
// would build a temporary string first.
void AppendAscii(UnicodeString& out, std::string_view ascii) {
  const std::size_t at = out.size();
  out.resize(at + ascii.size());
  for (std::size_t k = 0; k < ascii.size(); ++k) out[at + k] = static_cast<char16_t>(ascii[k]);
}

bool IsDigit(unsigned char c) {
  return c >= '0' && c <= '9';
}
// Returns -1 for a non-hex byte, which ParseValue uses both as its stop test and as its error
// test.
int HexValue(unsigned char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// Resets a value for the next property, keeping the capacity of its strings.
// Each kind fills only its own member, so only that one needs clearing.
void Reset(TFormValue& v) {
  switch (v.Kind) {
    case TValueKind::Integer:
    case TValueKind::Float:
      break;
    case TValueKind::String:
      v.Str.clear();
      break;
    case TValueKind::Ident:
      v.Ident.clear();
      break;
    case TValueKind::Set:
      v.Set.clear();
      break;
    case TValueKind::List:
      v.List.clear();
      break;
    case TValueKind::Binary:
      v.Bytes.clear();
      break;
    case TValueKind::Collection:
      v.Items.clear();
      break;
  }
  v.Kind = TValueKind::Integer;
  v.Int = 0;
  v.Float = 0.0;
  // Must return to 0 because ParseNumber sets FloatSuffix only when a suffix is present.
  v.FloatSuffix = 0;
  v.Line = 0;
}

// The digits of a number without exponent, trailing zeros of the fraction
// left out. When they fit a double exactly and the divisor 10^k is exact,
// one division rounds correctly, as from_chars would.
struct Mantissa {
  std::uint64_t m = 0;
  int digits = 0;    // digits taken into m; past 19 m is no longer kept
  int decimals = 0;  // of those, after the point
  int zeros = 0;     // zeros of the fraction not yet taken: they may be trailing

  void Digit(unsigned d) {
    // Nineteen decimal digits always fit 64 bits; past that m stops changing while digits keeps
    // counting, so Exact turns false and the text goes to from_chars.
    if (++digits <= 19) m = m * 10 + d;
  }
  // Zeros are held back and flushed only when a nonzero digit follows. For "1.05", the 0 is held,
  // then 5 flushes it, giving m=105 and decimals=2; for "1.500" the two zeros never flush, giving
  // m=15 and decimals=1.
  void FractionDigit(unsigned d) {
    if (d == 0) {
      ++zeros;
      return;
    }
    for (; zeros > 0; --zeros) {
      Digit(0);
      ++decimals;
    }
    Digit(d);
    ++decimals;
  }
  // Up to 2^53 every integer is an exact double, and 10^22 is the largest power of ten a double
  // holds exactly.
  bool Exact() const { return digits <= 19 && decimals <= 22 && m <= (std::uint64_t{1} << 53); }
  double Value(bool negative) const {
    static constexpr double kPow10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                        1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                        1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    // Both operands are exact, so one IEEE division rounds correctly; "12.25" gives 1225 / 1e2.
    const double x = static_cast<double>(m) / kPow10[decimals];
    return negative ? -x : x;
  }
};

class Parser {
 public:
  // The Parser does not own the text. Names handed to the handler are views into it, so the
  // handler must copy them. A null handler makes the parse check syntax only.
  Parser(std::string_view text, bool utf8, TTextFormHandler* handler) : s_(text), utf8_(utf8), h_(handler) {}

  // Exactly one root object is allowed, with only whitespace around it.
  void ParseFile() {
    SkipWs();
    ParseObject(0);
    SkipWs();
    if (pos_ < s_.size()) Fail("Text after the end of the root object");
  }

 private:
  [[noreturn]] void Fail(const std::string& what) const { throw EParserError(Utf8ToUnicode(what), line_); }

  bool AtEnd() const { return pos_ >= s_.size(); }
  // Returns 0 past the end; no token test accepts 0, so every scanning loop stops there.
  unsigned char Peek(std::size_t ahead = 0) const {
    return pos_ + ahead < s_.size() ? static_cast<unsigned char>(s_[pos_ + ahead]) : 0;
  }

  // This is the only place line_ advances; LF, CR LF and a lone CR each count as one line.
  void SkipWs() {
    const std::size_t n = s_.size();
    const char* d = s_.data();
    // Blank, tab, CR, LF as bits of one word: most calls meet none of them.
    constexpr std::uint64_t kSpace = (1ull << ' ') | (1ull << '\t') | (1ull << '\r') | (1ull << '\n');
    while (pos_ < n) {
      const unsigned char c = static_cast<unsigned char>(d[pos_]);
      // Bytes above ' ' are tested first, which also keeps the shift amount below 64.
      if (c > ' ' || !((kSpace >> c) & 1)) return;
      if (c == ' ') {
        // Indentation, the bulk of it: a word at a time, the first byte that
        // is no blank found from the word's low end.
        ++pos_;
        while (n - pos_ >= 8) {
          std::uint64_t w;
          std::memcpy(&w, d + pos_, 8);
          // XOR turns each blank byte to zero. Loaded by memcpy, the first byte in memory is the
          // low byte on a little-endian machine, so countr_zero/8 counts the leading blanks; "  x"
          // gives 16 to 23 zero bits, which is 2 blanks.
          w ^= 0x2020202020202020ull;
          if (w) {
            pos_ += static_cast<std::size_t>(std::countr_zero(w)) / 8;
            break;
          }
          pos_ += 8;
        }
        while (pos_ < n && d[pos_] == ' ') ++pos_;
      } else if (c == '\n') {
        ++pos_;
        ++line_;
      } else if (c == '\r') {
        ++pos_;
        if (pos_ < n && d[pos_] == '\n') ++pos_;
        ++line_;
      } else {
        ++pos_;  // a tab
      }
    }
  }

  // Returns a view into the text and fails unless a name starts here; a name may hold letters,
  // digits, '_' and any byte from 0x80 up.
  std::string_view Ident() {
    if (!IsIdentStart(Peek())) Fail("Identifier expected");
    const std::size_t start = pos_;
    const std::size_t n = s_.size();
    const char* d = s_.data();
    ++pos_;
    while (pos_ < n && IsIdentChar(static_cast<unsigned char>(d[pos_]))) ++pos_;
    return std::string_view(d + start, pos_ - start);
  }

  // Skips whitespace before the character but not after it.
  void Expect(char c, const char* what) {
    SkipWs();
    if (Peek() != static_cast<unsigned char>(c)) Fail(std::string(what) + " expected");
    ++pos_;
  }

  // Case-blind keyword test; the length is checked first, as most words
  // are property names of other lengths.
  template <std::size_t N>
  static bool Is(std::string_view w, const char (&word)[N]) {
    if (w.size() != N - 1) return false;
    for (std::size_t i = 0; i < N - 1; ++i)
      if ((w[i] | 0x20) != word[i]) return false;
    return true;
  }
  static bool StartsObject(std::string_view w) {
    return Is(w, "object") || Is(w, "inherited") || Is(w, "inline");
  }

  // The line is taken before the header. "object Form1: TForm1 [2]" gives the name Form1, the
  // class TForm1 and index 2; "object TForm1" gives an empty name.
  void ParseObject(int depth) {
    if (depth > kMaxDepth) Fail("Objects nested too deeply");
    const int line = line_;
    TFormObjectKind kind = TFormObjectKind::Object;
    const std::string_view word = Ident();
    if (Is(word, "object"))
      kind = TFormObjectKind::Object;
    else if (Is(word, "inherited"))
      kind = TFormObjectKind::Inherited;
    else if (Is(word, "inline"))
      kind = TFormObjectKind::Inline;
    else
      Fail("'object' expected");
    SkipWs();
    std::string_view name;
    std::string_view className = Ident();
    SkipWs();
    // A colon shows that the first identifier was the name, and the class follows it.
    if (Peek() == ':') {
      ++pos_;
      SkipWs();
      name = className;
      className = Ident();
      SkipWs();
    }
    int index = -1;
    if (Peek() == '[') {
      ++pos_;
      SkipWs();
      if (!IsDigit(Peek())) Fail("Child index expected");
      index = static_cast<int>(ParseUnsigned());
      Expect(']', "']'");
      SkipWs();
    }
    if (h_) h_->BeginObject(kind, name, className, index, line);
    // Properties, then child objects, then "end".
    bool children = false;
    // Each pass reads one word. On an object keyword it rewinds to save, so the nested ParseObject
    // reads the keyword itself.
    for (;;) {
      SkipWs();
      if (AtEnd()) Fail("'end' expected");
      const std::size_t save = pos_;
      const std::string_view w = Ident();
      if (Is(w, "end")) break;
      if (StartsObject(w)) {
        pos_ = save;
        ParseObject(depth + 1);
        children = true;
        continue;
      }
      // Once a child object has appeared, only more children or "end" may follow.
      if (children) Fail("Property after a child object");
      const int propLine = line_;
      const std::string_view propName = PropertyNameFrom(save);
      // One scratch value serves every property, so string capacity is kept. The handler may move
      // from it, as TreeBuilder does, and Reset then clears what is left.
      Reset(scratch_);
      ParseValue(scratch_, depth);
      if (h_) h_->Property(propName, scratch_, propLine);
    }
    if (h_) h_->EndObject();
  }

  // The dotted name and its "=", up to the value.
  std::string_view PropertyName() {
    const std::size_t start = pos_;
    Ident();
    return PropertyNameFrom(start);
  }
  // The same when its first word, from start, is already read.
  std::string_view PropertyNameFrom(std::size_t start) {
    while (Peek() == '.') {
      ++pos_;
      Ident();
    }
    const std::string_view name = s_.substr(start, pos_ - start);
    Expect('=', "'='");
    SkipWs();
    return name;
  }

  // Used for collection items, whose properties are stored in the value rather than reported to
  // the handler.
  void ParseProperty(TFormProperty& p, int depth) {
    p.Line = line_;
    p.Name.assign(PropertyName());
    ParseValue(p.Value, depth);
  }

  // Callers have already seen a digit; from_chars fails rather than wrapping on a 64-bit overflow.
  std::int64_t ParseUnsigned() {
    std::int64_t v = 0;
    const char* b = s_.data() + pos_;
    const char* e = s_.data() + s_.size();
    auto [ptr, ec] = std::from_chars(b, e, v);
    if (ec != std::errc()) Fail("Integer out of range");
    pos_ += static_cast<std::size_t>(ptr - b);
    return v;
  }

  // The first character picks the kind: '-' or a digit for a number, '$' for hex, a quote or '#'
  // for a string, '[' for a set, '(' for a list, '{' for binary data, '<' for a collection, and a
  // name start for an identifier.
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
        // Sixteen hex digits fill 64 bits; the cast keeps the bit pattern, so "$FFFFFFFFFFFFFFFF"
        // is stored as -1.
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
      ParseString(v.Str);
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
        // Set elements can only be identifiers, separated by commas; "[]" is the empty set.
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
        // List elements may be any value; each is parsed in place into a new element, one level
        // deeper.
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
        // Bytes are pairs of hex digits. Whitespace may separate pairs but not split one: "{0A1B}"
        // gives 0x0A, 0x1B. At the end, Peek(1) returns 0, so a lone digit fails.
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
        // Each item opens with "item", holds only properties, and closes with "end".
        if (!SameIdent(Ident(), "item")) Fail("'item' expected");
        std::vector<TFormProperty> item;
        for (;;) {
          SkipWs();
          if (AtEnd()) Fail("'end' expected");
          const std::size_t save = pos_;
          if (SameIdent(Ident(), "end")) break;
          // The word just read is the first part of a property name, and ParseProperty reads it
          // again.
          pos_ = save;
          ParseProperty(item.emplace_back(), depth + 1);
        }
        v.Items.push_back(std::move(item));
      }
      return;
    }
    if (IsIdentStart(c)) {
      v.Kind = TValueKind::Ident;
      v.Ident.assign(Ident());
      // A dot joins only when a name start follows it, so "Form1.Button1" is one value, but "x."
      // stops before the dot.
      while (Peek() == '.' && IsIdentStart(Peek(1))) {
        ++pos_;
        v.Ident += '.';
        v.Ident += Ident();
      }
      return;
    }
    Fail("Invalid property value");
  }

  // "-12.50" gives negative, m=125 and decimals=1, so the value is -12.5 without from_chars.
  void ParseNumber(TFormValue& v) {
    const std::size_t start = pos_;
    const bool negative = Peek() == '-';
    if (negative) ++pos_;
    if (!IsDigit(Peek())) Fail("Number expected");
    // The digits are gathered as they are scanned, trailing zeros of the
    // fraction left out, for the exact conversions below.
    Mantissa m;
    while (IsDigit(Peek())) m.Digit(static_cast<unsigned>(s_[pos_++] - '0'));
    bool isFloat = false;
    if (Peek() == '.' && IsDigit(Peek(1))) {
      isFloat = true;
      ++pos_;
      while (IsDigit(Peek())) m.FractionDigit(static_cast<unsigned>(s_[pos_++] - '0'));
    } else if (Peek() == '.' && !IsIdentStart(Peek(1))) {
      isFloat = true;  // "1." is a float
      ++pos_;
    }
    bool exponent = false;
    // The exponent is taken only when digits follow. In "1e", the 'e' is left and then fails the
    // check below as "Invalid number".
    if (Peek() == 'e' || Peek() == 'E') {
      std::size_t q = pos_ + 1;
      if (q < s_.size() && (s_[q] == '+' || s_[q] == '-')) ++q;
      if (q < s_.size() && IsDigit(static_cast<unsigned char>(s_[q]))) {
        isFloat = true;
        exponent = true;
        pos_ = q;
        while (IsDigit(Peek())) ++pos_;
      }
    }
    const std::size_t end = pos_;
    const unsigned char suffix = Peek();
    // The suffix is stored in lower case and stays outside the range given to from_chars, since
    // end was fixed before it; "5c" is the float 5 with suffix 'c'.
    if (suffix == 's' || suffix == 'S' || suffix == 'd' || suffix == 'D' || suffix == 'c' || suffix == 'C') {
      isFloat = true;
      v.FloatSuffix = static_cast<char>(suffix | 0x20);
      ++pos_;
    }
    // A letter or digit glued to the number, as in "12ab", fails.
    if (IsIdentChar(Peek())) Fail("Invalid number");
    const char* b = s_.data() + start;
    const char* e = s_.data() + end;
    if (isFloat) {
      v.Kind = TValueKind::Float;
      // Any form with an exponent, and mantissas that are too long, go to from_chars.
      if (!exponent && m.Exact()) {
        v.Float = m.Value(negative);
        return;
      }
      auto [ptr, ec] = std::from_chars(b, e, v.Float);
      if (ec != std::errc() || ptr != e) Fail("Invalid floating-point number");
    } else {
      v.Kind = TValueKind::Integer;
      // Eighteen digits stay below 10^18 < 2^63. For 19 digits from_chars decides:
      // "-9223372036854775808" passes, while "9223372036854775808" fails.
      if (m.digits <= 18) {  // cannot leave the range of 64 bits
        v.Int = negative ? -static_cast<std::int64_t>(m.m) : static_cast<std::int64_t>(m.m);
        return;
      }
      auto [ptr, ec] = std::from_chars(b, e, v.Int);
      if (ec != std::errc() || ptr != e) Fail("Integer out of range");
    }
    return;
  }

  // Pieces next to each other, and "+" between strings, join.
  void ParseString(UnicodeString& out) {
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
      // Without '+', the look-ahead is undone, pos_ and line_ together, so the line count stays in
      // step with the position.
      pos_ = save;
      line_ = saveLine;
      return;
    }
  }

  void ParsePieces(UnicodeString& out) {
    for (;;) {
      const unsigned char c = Peek();
      // A CR or LF before the closing quote raises "Unterminated string", so a quoted piece never
      // spans lines.
      if (c == '\'') {
        ++pos_;
        // Plain ASCII runs (the usual case) go straight into the result.
        bool high = false;
        // Once a byte above 127 appears, that run and the rest of the piece collect in raw and are
        // decoded in one call at the closing quote. Earlier runs are already in out, so the order
        // holds.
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
            AppendAscii(out, s_.substr(start, pos_ - start));
          if (AtEnd() || Peek() != '\'') Fail("Unterminated string");
          // "'it''s'" gives it's.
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
        // "#65" gives 'A'. The code is a UTF-16 unit taken as is, not decoded by utf8_, and the
        // parse fails as soon as it passes 0xFFFF.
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
      AppendAscii(out, raw);
    } else {
      // The choice between UTF-8 and ANSI is made once for the whole text by ParseTextForm.
      out += utf8_ ? Utf8ToUnicode(raw) : AnsiToUnicode(raw);
    }
  }

  std::string_view s_;
  bool utf8_;
  TTextFormHandler* h_;
  std::size_t pos_ = 0;
  // Lines are counted from 1.
  int line_ = 1;
  TFormValue scratch_;  // the value of the property being read
};

// Builds the tree; the objects on the stack stay in place, as only the
// innermost one gains children.
class TreeBuilder : public TTextFormHandler {
 public:
  TFormObject root;

  void BeginObject(TFormObjectKind kind, std::string_view name, std::string_view className, int index,
                   int line) override {
    // The first object becomes root; each later one becomes a child of the innermost open object.
    // An ancestor's Children vector does not grow while a descendant is open, so the pointers on
    // the stack stay valid.
    TFormObject& o = stack_.empty() ? root : stack_.back()->Children.emplace_back();
    o.Kind = kind;
    o.Name.assign(name);
    o.ClassName.assign(className);
    o.Index = index;
    o.Line = line;
    o.Properties.reserve(24);
    stack_.push_back(&o);
  }
  void Property(std::string_view name, TFormValue& value, int line) override {
    TFormProperty& p = stack_.back()->Properties.emplace_back();
    p.Name.assign(name);
    // Takes the parser's scratch value; the parser resets it before the next property.
    p.Value = std::move(value);
    p.Line = line;
  }
  void EndObject() override { stack_.pop_back(); }

 private:
  std::vector<TFormObject*> stack_;
};

// Valid UTF-8 throughout; runs of ASCII are skipped a word at a time, and
// each run of bytes above 127 (a multi-byte sequence never holds ASCII)
// is checked on its own.
bool IsUtf8Text(std::string_view text) {
  const char* p = text.data();
  const char* const end = p + text.size();
  while (p < end) {
#if defined(__SSE2__)
    // Checks 32 bytes per step; movemask is nonzero when any byte has its high bit set.
    while (end - p >= 32) {
      const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
      const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16));
      if (_mm_movemask_epi8(_mm_or_si128(a, b))) break;
      p += 32;
    }
#endif
    while (end - p >= 8) {
      std::uint64_t w;
      std::memcpy(&w, p, 8);
      if (w & 0x8080808080808080ull) break;
      p += 8;
    }
    while (p < end && static_cast<unsigned char>(*p) < 0x80) ++p;
    const char* run = p;
    while (p < end && static_cast<unsigned char>(*p) >= 0x80) ++p;
    // Splitting at ASCII bytes is sound because a UTF-8 multi-byte sequence holds only bytes above
    // 127; "é" is the run C3 A9.
    if (p > run && !IsValidUtf8(std::string_view(run, static_cast<std::size_t>(p - run)))) return false;
  }
  return true;
}

}  // namespace

// The tree is built completely, then root is moved out; on a parse error the exception propagates
// and nothing is returned.
TFormObject ParseTextForm(std::string_view text) {
  TreeBuilder tree;
  ParseTextForm(text, &tree);
  return std::move(tree.root);
}

void ParseTextForm(std::string_view text, TTextFormHandler* handler) {
  bool bom = false;
  if (text.size() >= 3 && static_cast<unsigned char>(text[0]) == 0xEF &&
      static_cast<unsigned char>(text[1]) == 0xBB && static_cast<unsigned char>(text[2]) == 0xBF) {
    text.remove_prefix(3);
    bom = true;
  }
  if (!text.empty() && (static_cast<unsigned char>(text[0]) == 0xFF || text.substr(0, 4) == "TPF0"))
    throw EParserError("Binary form files are not supported", 1);
  // With the mark, UTF-8 is assumed without checking; without it, the text is UTF-8 only if every
  // run of high bytes is valid, and otherwise the bytes are read as ANSI.
  const bool utf8 = bom || IsUtf8Text(text);
  Parser parser(text, utf8, handler);
  parser.ParseFile();
}
