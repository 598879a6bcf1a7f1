/*
 * Turns the text of a report expression into a tree of nodes once, then walks that tree each time
 * a value is wanted. Lex splits the text into tokens that end in an End token. Parser builds nodes
 * by recursive descent, in this order: OR, AND, NOT, one comparison, + and -, * and /, signs,
 * primaries. Evaluator computes a QRValue from a node and asks the QRExprContext for names.
 * Aggregate nodes keep their running sum, minimum, maximum and count inside the tree, so the
 * engine calls ResetAggregates, then Accumulate once per record, then Evaluate to read the totals;
 * each failure raises EConvertError quoting the whole text.
 */
#include "platform/report/QRExpression.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "platform/rtl/CaseMap.h"
#include "platform/rtl/CodePage.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/FormatFloat.h"
#include "platform/rtl/StrUtils.h"

namespace {

// Upper-cases ASCII letters only, which is enough for keywords and function names; every other
// character passes unchanged.
UnicodeString Upper(const UnicodeString& s) {
  UnicodeString out = s;
  for (char16_t& c : out) {
    if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - u'a' + u'A');
  }
  return out;
}

// Whole-number text for positions in error messages; the cast cuts any fraction off and never
// rounds.
UnicodeString Num(double v) {
  return Utf8ToUnicode(std::to_string(static_cast<long long>(v)));
}

[[noreturn]] void Fail(const UnicodeString& expr, const UnicodeString& what) {
  throw EConvertError(u"Error in expression '" + expr + u"': " + what);
}

enum class Tok {
  End,
  Number,
  String,
  Name,
  LParen,
  RParen,
  Comma,
  Plus,
  Minus,
  Star,
  Slash,
  Eq,
  Ne,
  Lt,
  Gt,
  Le,
  Ge
};

struct Token {
  Tok Kind = Tok::End;
  UnicodeString Text;  // names (upper case kept in Upper), strings
  double Value = 0;
  bool IsInteger = false;
  // Column where the token starts, counted from 1, as error messages show it.
  size_t Pos = 0;
};

// Any code unit from 0xC0 up starts a name, so accented and non-Latin letters may appear in field
// names.
bool IsNameStart(char16_t c) {
  return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'_' || c >= 0xC0;
}
// Digits and '.' may follow the first character, so DATASET.FIELD lexes as one Name token and is
// handed whole to the context.
bool IsNameChar(char16_t c) {
  return IsNameStart(c) || (c >= u'0' && c <= u'9') || c == u'.';
}

// Whitespace only separates tokens. The vector always ends with exactly one End token, which lets
// the parser peek after the last real token without a bounds check.
std::vector<Token> Lex(const UnicodeString& s) {
  std::vector<Token> out;
  size_t i = 0;
  while (true) {
    while (i < s.size() && (s[i] == u' ' || s[i] == u'\t' || s[i] == u'\r' || s[i] == u'\n')) ++i;
    Token t;
    t.Pos = i + 1;
    if (i >= s.size()) {
      out.push_back(t);
      return out;
    }
    const char16_t c = s[i];
    if (c >= u'0' && c <= u'9') {
      size_t j = i;
      while (j < s.size() && s[j] >= u'0' && s[j] <= u'9') ++j;
      bool integer = true;
      // A dot after the digits makes the number non-integer even with no digits after it: '5.'
      // reads as 5 with IsInteger false, while '5' is integer.
      if (j < s.size() && s[j] == u'.') {
        integer = false;
        ++j;
        while (j < s.size() && s[j] >= u'0' && s[j] <= u'9') ++j;
      }
      std::string digits;
      // Only ASCII digits and '.' reach this loop, so narrowing each code unit to char keeps them
      // intact for strtod.
      for (size_t k = i; k < j; ++k) digits += static_cast<char>(s[k]);
      t.Kind = Tok::Number;
      t.Value = std::strtod(digits.c_str(), nullptr);
      t.IsInteger = integer;
      i = j;
    } else if (c == u'\'' || c == u'"') {
      const char16_t quote = c;
      size_t j = i + 1;
      UnicodeString text;
      bool closed = false;
      while (j < s.size()) {
        if (s[j] == quote) {
          // A doubled quote inside the text stands for one quote, so 'it''s' yields it's; the
          // other quote character needs no doubling.
          if (j + 1 < s.size() && s[j + 1] == quote) {
            text += quote;
            j += 2;
            continue;
          }
          closed = true;
          ++j;
          break;
        }
        text += s[j++];
      }
      // Reached at the end of input without a closing quote; the position reported is that of the
      // opening quote, counted from 1.
      if (!closed) Fail(s, u"text not closed at position " + Num(static_cast<double>(i + 1)));
      t.Kind = Tok::String;
      t.Text = text;
      i = j;
    } else if (IsNameStart(c)) {
      size_t j = i;
      while (j < s.size() && IsNameChar(s[j])) ++j;
      t.Kind = Tok::Name;
      t.Text = s.substr(i, j - i);
      i = j;
    } else {
      // i moves past c first, so it already equals c's position counted from 1 when the default
      // case reports it, and the two-character operators test s[i] as the next character.
      ++i;
      switch (c) {
        case u'(':
          t.Kind = Tok::LParen;
          break;
        case u')':
          t.Kind = Tok::RParen;
          break;
        case u',':
          t.Kind = Tok::Comma;
          break;
        case u'+':
          t.Kind = Tok::Plus;
          break;
        case u'-':
          t.Kind = Tok::Minus;
          break;
        case u'*':
          t.Kind = Tok::Star;
          break;
        case u'/':
          t.Kind = Tok::Slash;
          break;
        case u'=':
          t.Kind = Tok::Eq;
          break;
        case u'<':
          if (i < s.size() && s[i] == u'>') {
            t.Kind = Tok::Ne;
            ++i;
          } else if (i < s.size() && s[i] == u'=') {
            t.Kind = Tok::Le;
            ++i;
          } else {
            t.Kind = Tok::Lt;
          }
          break;
        case u'>':
          if (i < s.size() && s[i] == u'=') {
            t.Kind = Tok::Ge;
            ++i;
          } else {
            t.Kind = Tok::Gt;
          }
          break;
        default:
          Fail(s, u"unexpected character at position " + Num(static_cast<double>(i)));
      }
    }
    out.push_back(t);
  }
}

}  // namespace

// The text used for concatenation, for comparing values of different kinds and by the text
// functions; null gives empty text.
UnicodeString QRValue::ToText() const {
  switch (Type) {
    case Kind::Null:
      return {};
    case Kind::Number:
      return FloatToStr(Number);
    case Kind::String:
      return Text;
    case Kind::Boolean:
      return Bool ? u"True" : u"False";
    case Kind::Date:
      return DateTimeToStr(Number);
  }
  return {};
}

// One node of the parsed tree, whose Op decides which fields matter; Args owns the child nodes, so
// destroying the root frees the whole tree.
struct QRExpression::Node {
  enum class Op { Literal, Name, Unary, Binary, Call, Aggregate };
  Op Kind = Op::Literal;
  QRValue Value;            // literals
  UnicodeString Name;       // names and calls (upper case for calls)
  Tok Operator = Tok::End;  // unary and binary operators; Tok::Name for AND/OR/NOT
  UnicodeString Keyword;    // "AND", "OR", "NOT"
  std::vector<std::unique_ptr<Node>> Args;
  int Depth = 1;  // of the tree under this node, kept small so evaluation cannot exhaust the stack
  // Aggregates
  double Sum = 0, Min = 0, Max = 0;
  long long Count = 0;
};

namespace {

using Node = QRExpression::Node;
using NodePtr = std::unique_ptr<Node>;

// Recursive descent over the token vector; it keeps only a reference to the text for messages, so
// the text must outlive the parser, as the QRExpression member passed by the constructor does.
class Parser {
 public:
  Parser(const UnicodeString& text) : text_(text), toks_(Lex(text)) {}

  // Anything left after a complete expression, such as '1 2' or a stray ')', is refused rather
  // than ignored.
  NodePtr ParseAll() {
    NodePtr n = Or();
    if (Peek().Kind != Tok::End)
      Fail(text_, u"unexpected text at position " + Num(static_cast<double>(Peek().Pos)));
    return n;
  }

 private:
  // Caps both the tree depth (Done) and the parser's own recursion (Nest). Two checks are needed
  // because the loops for left-associative operators build deep trees without recursing, while
  // parentheses recurse without adding nodes.
  static constexpr int kMaxDepth = 200;
  // Records the depth of a node made of others; too deep a tree is refused.
  NodePtr Done(NodePtr n) {
    // Leaves keep Depth 1 and each parent is one deeper than its deepest child: in a+a+..., k
    // operators give depth k+1, so 200 '+' signs are refused. Eval, Accumulate, ResetNode and
    // AnyAggregate all recurse over this tree.
    for (const auto& a : n->Args) n->Depth = std::max(n->Depth, a->Depth + 1);
    if (n->Depth > kMaxDepth) Fail(text_, u"the expression is nested too deeply");
    return n;
  }
  // Guards the parser's own recursion (prefix operators, parentheses).
  struct Nest {
    // Each Nest counts one level of parser recursion while it lives, and its destructor gives the
    // level back when the nested parse returns.
    explicit Nest(Parser& p) : p_(p) {
      if (++p_.depth_ > kMaxDepth) Fail(p_.text_, u"the expression is nested too deeply");
    }
    ~Nest() { --p_.depth_; }
    Parser& p_;
  };
  const Token& Peek() const { return toks_[pos_]; }
  // Never moves past the End token: at the end, each Take keeps returning End instead of reading
  // beyond the vector.
  Token Take() { return toks_[pos_ < toks_.size() - 1 ? pos_++ : pos_]; }
  // Keywords are ordinary Name tokens matched without regard to case, so or, Or and OR are the
  // same keyword.
  bool IsKeyword(const char16_t* kw) const { return Peek().Kind == Tok::Name && Upper(Peek().Text) == kw; }
  void Expect(Tok kind, const char16_t* what) {
    if (Peek().Kind != kind)
      Fail(text_, UnicodeString(what) + u" expected at position " + Num(static_cast<double>(Peek().Pos)));
    Take();
  }

  // Left-associative chain for OR and AND, so 'a OR b OR c' becomes OR(OR(a, b), c); Operator
  // Tok::Name together with Keyword marks a logical node for the evaluator.
  NodePtr Logical(const char16_t* kw, NodePtr (Parser::*next)()) {
    NodePtr left = (this->*next)();
    while (IsKeyword(kw)) {
      Take();
      auto n = std::make_unique<Node>();
      n->Kind = Node::Op::Binary;
      n->Operator = Tok::Name;
      n->Keyword = kw;
      n->Args.push_back(std::move(left));
      n->Args.push_back((this->*next)());
      left = Done(std::move(n));
    }
    return left;
  }
  NodePtr Or() { return Logical(u"OR", &Parser::And); }
  NodePtr And() { return Logical(u"AND", &Parser::Not); }
  // NOT binds more loosely than comparison, so 'NOT a = b' negates a = b; NOT NOT x recurses, and
  // Nest counts each level.
  NodePtr Not() {
    if (IsKeyword(u"NOT")) {
      Nest nest(*this);
      Take();
      auto n = std::make_unique<Node>();
      n->Kind = Node::Op::Unary;
      n->Operator = Tok::Name;
      n->Keyword = u"NOT";
      n->Args.push_back(Not());
      return Done(std::move(n));
    }
    return Compare();
  }
  // At most one comparison per level: in 'a < b < c' parsing stops after 'a < b', and ParseAll
  // then rejects the rest, so chained comparisons need parentheses.
  NodePtr Compare() {
    NodePtr left = Sum();
    const Tok k = Peek().Kind;
    if (k == Tok::Eq || k == Tok::Ne || k == Tok::Lt || k == Tok::Gt || k == Tok::Le || k == Tok::Ge) {
      Take();
      auto n = std::make_unique<Node>();
      n->Kind = Node::Op::Binary;
      n->Operator = k;
      n->Args.push_back(std::move(left));
      n->Args.push_back(Sum());
      return Done(std::move(n));
    }
    return left;
  }
  // Shared loop for + - and * /, building left-associative nodes: 8 - 3 - 2 becomes (8 - 3) - 2,
  // which is 3.
  NodePtr Binary(std::initializer_list<Tok> ops, NodePtr (Parser::*next)()) {
    NodePtr left = (this->*next)();
    while (std::find(ops.begin(), ops.end(), Peek().Kind) != ops.end()) {
      auto n = std::make_unique<Node>();
      n->Kind = Node::Op::Binary;
      n->Operator = Take().Kind;
      n->Args.push_back(std::move(left));
      n->Args.push_back((this->*next)());
      left = Done(std::move(n));
    }
    return left;
  }
  NodePtr Sum() { return Binary({Tok::Plus, Tok::Minus}, &Parser::Product); }
  NodePtr Product() { return Binary({Tok::Star, Tok::Slash}, &Parser::Unary); }
  NodePtr Unary() {
    if (Peek().Kind == Tok::Minus || Peek().Kind == Tok::Plus) {
      Nest nest(*this);
      auto n = std::make_unique<Node>();
      n->Kind = Node::Op::Unary;
      n->Operator = Take().Kind;
      n->Args.push_back(Unary());
      return Done(std::move(n));
    }
    return Primary();
  }
  NodePtr Primary() {
    // Every primary, including each parenthesised group, passes through Nest, so opening
    // parentheses nested deeper than kMaxDepth fail here, since they add no node for Done to
    // count.
    Nest nest(*this);
    return PrimaryInner();
  }
  NodePtr PrimaryInner() {
    const Token t = Take();
    auto n = std::make_unique<Node>();
    switch (t.Kind) {
      case Tok::Number:
        // Literal nodes keep Kind Literal from the Node default.
        n->Value = QRValue::Num(t.Value, t.IsInteger);
        return n;
      case Tok::String:
        n->Value = QRValue::Str(t.Text);
        return n;
      case Tok::LParen: {
        // The group yields its inner node directly; no node records the parentheses.
        NodePtr inner = Or();
        Expect(Tok::RParen, u"')'");
        return inner;
      }
      case Tok::Name: {
        const UnicodeString up = Upper(t.Text);
        if (up == u"TRUE" || up == u"FALSE") {
          n->Value = QRValue::Boolean(up == u"TRUE");
          return n;
        }
        const bool aggregate =
            up == u"SUM" || up == u"COUNT" || up == u"MIN" || up == u"MAX" || up == u"AVERAGE";
        // A name followed by '(' is a call. SUM, COUNT, MIN, MAX and AVERAGE become aggregates;
        // any other name becomes a Call that is checked only when evaluated, so an unknown
        // function parses and fails only at Evaluate.
        if (Peek().Kind == Tok::LParen) {
          Take();
          n->Kind = aggregate ? Node::Op::Aggregate : Node::Op::Call;
          n->Name = up;
          if (Peek().Kind != Tok::RParen) {
            n->Args.push_back(Or());
            while (Peek().Kind == Tok::Comma) {
              Take();
              n->Args.push_back(Or());
            }
          }
          Expect(Tok::RParen, u"')'");
          return Done(std::move(n));
        }
        // Bare COUNT without parentheses is also the record count; bare SUM and the others fall
        // through to a plain name.
        if (up == u"COUNT") {
          n->Kind = Node::Op::Aggregate;
          n->Name = up;
          return n;
        }
        n->Kind = Node::Op::Name;
        // Plain names keep their written case for Lookup; the evaluator upper-cases a name only
        // when it checks for report functions and for DATE, TIME and NOW.
        n->Name = t.Text;
        return n;
      }
      default:
        Fail(text_, u"a value expected at position " + Num(static_cast<double>(t.Pos)));
    }
  }

  // Reference into the caller's text, used only for error messages.
  const UnicodeString& text_;
  std::vector<Token> toks_;
  size_t pos_ = 0;
  int depth_ = 0;
};

// Computes values from the tree for one context. A new Evaluator is built for each Evaluate and
// Accumulate call, and it holds no state besides its two references.
class Evaluator {
 public:
  Evaluator(const UnicodeString& text, QRExprContext& ctx) : text_(text), ctx_(ctx) {}

  QRValue Eval(Node& n) {
    switch (n.Kind) {
      case Node::Op::Literal:
        return n.Value;
      case Node::Op::Name:
        return Name(n);
      case Node::Op::Unary:
        return UnaryOp(n);
      case Node::Op::Binary:
        return BinaryOp(n);
      case Node::Op::Call:
        return Call(n);
      case Node::Op::Aggregate:
        return AggregateValue(n);
    }
    return {};
  }

  // Walks down to each aggregate node and folds in the current record; the tree under an aggregate
  // is evaluated, not searched for more aggregates. COUNT only counts and never evaluates its
  // argument. The one-argument rule for the other aggregates is checked here, not during parsing.
  void Accumulate(Node& n) {
    if (n.Kind == Node::Op::Aggregate) {
      if (n.Name == u"COUNT") {
        ++n.Count;
        return;
      }
      if (n.Args.size() != 1) Fail(text_, n.Name + u" takes one value");
      const double v = Number(Eval(*n.Args[0]), n.Name);
      // The first record seeds Min and Max, so the values 5, 2, 9 give Min 2, Max 9, Sum 16 and
      // Count 3.
      n.Min = n.Count == 0 ? v : std::min(n.Min, v);
      n.Max = n.Count == 0 ? v : std::max(n.Max, v);
      n.Sum += v;
      ++n.Count;
      return;
    }
    for (auto& a : n.Args) Accumulate(*a);
  }

 private:
  // Null counts as 0 and booleans as 1 or 0; text must parse with TryStrToFloat, or else the
  // message names the operator or function passed in `where`.
  double Number(const QRValue& v, const UnicodeString& where) {
    if (v.Type == QRValue::Kind::Number || v.Type == QRValue::Kind::Date) return v.Number;
    if (v.Type == QRValue::Kind::Null) return 0;
    if (v.Type == QRValue::Kind::Boolean) return v.Bool ? 1 : 0;
    double d = 0;
    if (TryStrToFloat(v.Text, d)) return d;
    Fail(text_, where + u" needs a number, not '" + v.Text + u"'");
  }
  // Any non-zero number is true; strings and dates are neither true nor false and raise an error.
  bool Truth(const QRValue& v) {
    if (v.Type == QRValue::Kind::Boolean) return v.Bool;
    if (v.Type == QRValue::Kind::Number) return v.Number != 0;
    if (v.Type == QRValue::Kind::Null) return false;
    Fail(text_, u"'" + v.ToText() + u"' is not true or false");
  }
  UnicodeString Text(const QRValue& v) { return v.ToText(); }

  // Report functions are tried first and fields second, so no field hides PAGENUMBER, while a
  // field named DATE, TIME or NOW hides the clock value of that name.
  QRValue Name(Node& n) {
    if (auto v = ctx_.ReportFunction(Upper(n.Name))) return *v;
    if (auto v = ctx_.Lookup(n.Name)) return *v;
    const UnicodeString up = Upper(n.Name);
    if (up == u"DATE") return QRValue::DateTime(::Date());
    if (up == u"TIME") return QRValue::DateTime(::Time());
    if (up == u"NOW") return QRValue::DateTime(::Now());
    Fail(text_, u"unknown name " + n.Name);
  }

  QRValue UnaryOp(Node& n) {
    QRValue v = Eval(*n.Args[0]);
    if (n.Operator == Tok::Name) return QRValue::Boolean(!Truth(v));
    const double d = Number(v, u"'-'");
    return n.Operator == Tok::Minus ? QRValue::Num(-d, v.IsInteger) : QRValue::Num(d, v.IsInteger);
  }

  // Numbers and dates compare by value, and two booleans compare with false before true. Any other
  // pair, null against a number included, compares the ToText forms by code unit, so null, being
  // empty text, sorts before any non-empty text.
  static int Compare(const QRValue& a, const QRValue& b) {
    const bool na = a.Type == QRValue::Kind::Number || a.Type == QRValue::Kind::Date;
    const bool nb = b.Type == QRValue::Kind::Number || b.Type == QRValue::Kind::Date;
    if (na && nb) return a.Number < b.Number ? -1 : (a.Number > b.Number ? 1 : 0);
    if (a.Type == QRValue::Kind::Boolean && b.Type == QRValue::Kind::Boolean)
      return int(a.Bool) - int(b.Bool);
    const UnicodeString ta = a.ToText(), tb = b.ToText();
    return ta < tb ? -1 : (ta > tb ? 1 : 0);
  }

  QRValue BinaryOp(Node& n) {
    // AND and OR are marked by Operator Tok::Name, and Keyword tells them apart.
    if (n.Operator == Tok::Name) {
      const bool left = Truth(Eval(*n.Args[0]));
      // Both sides are evaluated, as the report engine always did; no short cut.
      const bool right = Truth(Eval(*n.Args[1]));
      return QRValue::Boolean(n.Keyword == u"AND" ? (left && right) : (left || right));
    }
    QRValue a = Eval(*n.Args[0]);
    QRValue b = Eval(*n.Args[1]);
    switch (n.Operator) {
      case Tok::Plus:
        // One string operand makes + join texts, so 'ab' + 'c' gives 'abc', and a non-string
        // operand joins in its ToText form.
        if (a.Type == QRValue::Kind::String || b.Type == QRValue::Kind::String)
          return QRValue::Str(Text(a) + Text(b));
        // The integer flag survives only when both sides carry it: 2 + 3 is integer, 2 + 3.5 is
        // not.
        return QRValue::Num(Number(a, u"'+'") + Number(b, u"'+'"), a.IsInteger && b.IsInteger);
      case Tok::Minus:
        return QRValue::Num(Number(a, u"'-'") - Number(b, u"'-'"), a.IsInteger && b.IsInteger);
      case Tok::Star:
        return QRValue::Num(Number(a, u"'*'") * Number(b, u"'*'"), a.IsInteger && b.IsInteger);
      case Tok::Slash: {
        const double d = Number(b, u"'/'");
        if (d == 0) Fail(text_, u"division by zero");
        // Division never sets the integer flag, not even for 6 / 3.
        return QRValue::Num(Number(a, u"'/'") / d);
      }
      case Tok::Eq:
        return QRValue::Boolean(Compare(a, b) == 0);
      case Tok::Ne:
        return QRValue::Boolean(Compare(a, b) != 0);
      case Tok::Lt:
        return QRValue::Boolean(Compare(a, b) < 0);
      case Tok::Gt:
        return QRValue::Boolean(Compare(a, b) > 0);
      case Tok::Le:
        return QRValue::Boolean(Compare(a, b) <= 0);
      case Tok::Ge:
        return QRValue::Boolean(Compare(a, b) >= 0);
      default:
        break;
    }
    Fail(text_, u"unknown operator");
  }

  void Arity(Node& n, size_t lo, size_t hi) {
    if (n.Args.size() < lo || n.Args.size() > hi) Fail(text_, n.Name + u" has the wrong number of values");
  }

  // Function names arrive upper-cased from the parser. IF is handled before any argument is
  // evaluated, so only the chosen branch runs, unlike AND and OR.
  QRValue Call(Node& n) {
    const UnicodeString& f = n.Name;
    if (f == u"IF") {
      Arity(n, 3, 3);
      return Truth(Eval(*n.Args[0])) ? Eval(*n.Args[1]) : Eval(*n.Args[2]);
    }
    // Every other function evaluates all its arguments first. Where a[0] is read, the comma
    // operator runs Arity before it, so a wrong count raises an error before a missing argument is
    // read.
    std::vector<QRValue> a;
    for (auto& arg : n.Args) a.push_back(Eval(*arg));
    if (f == u"STR") {
      Arity(n, 1, 1);
      return QRValue::Str(a[0].Type == QRValue::Kind::String ? a[0].Text : FloatToStr(Number(a[0], f)));
    }
    if (f == u"UPPER") return Arity(n, 1, 1), QRValue::Str(LocaleUpperCase(Text(a[0])));
    if (f == u"LOWER") return Arity(n, 1, 1), QRValue::Str(LocaleLowerCase(Text(a[0])));
    if (f == u"PRETTY") {
      Arity(n, 1, 1);
      UnicodeString s = LocaleLowerCase(Text(a[0]));
      // PRETTY lowers everything, then raises the first character: 'hELLO wORLD' gives 'Hello
      // world'.
      if (!s.empty()) s = LocaleUpperCase(s.substr(0, 1)) + s.substr(1);
      return QRValue::Str(s);
    }
    if (f == u"TRIM") return Arity(n, 1, 1), QRValue::Str(Trim(Text(a[0])));
    // Counts the UTF-16 code units of the text.
    if (f == u"LENGTH") return Arity(n, 1, 1), QRValue::Num(static_cast<double>(Text(a[0]).size()), true);
    if (f == u"COPY") {
      Arity(n, 3, 3);
      const UnicodeString s = Text(a[0]);
      // Start counts from 1 and both numbers are floored: COPY('abcdef', 2, 3) gives 'bcd'. A
      // start below 1 or past the end, or a count of 0 or less, gives ''. substr stops at the end
      // of the text, and the count is capped before the cast to size_t.
      const double start = std::floor(Number(a[1], f)), count = std::floor(Number(a[2], f));
      if (start < 1 || count <= 0 || start > static_cast<double>(s.size())) return QRValue::Str(u"");
      return QRValue::Str(
          s.substr(static_cast<size_t>(start) - 1, static_cast<size_t>(std::min(count, 1e9))));
    }
    // INT truncates toward zero, so INT(-2.7) is -2 and FRAC(-2.7) is about -0.7.
    if (f == u"INT") return Arity(n, 1, 1), QRValue::Num(std::trunc(Number(a[0], f)), true);
    if (f == u"FRAC") {
      Arity(n, 1, 1);
      const double v = Number(a[0], f);
      return QRValue::Num(v - std::trunc(v));
    }
    if (f == u"ABS") return Arity(n, 1, 1), QRValue::Num(std::fabs(Number(a[0], f)), a[0].IsInteger);
    if (f == u"SQRT") {
      Arity(n, 1, 1);
      const double v = Number(a[0], f);
      if (v < 0) Fail(text_, u"SQRT of a negative number");
      return QRValue::Num(std::sqrt(v));
    }
    if (f == u"ROUND") {
      Arity(n, 1, 2);
      // Decimals are floored and held to 0..15. ROUND(7.25, 1) scales to 72.5, which std::round
      // takes away from zero to 73, giving 7.3; only a result with no decimals is flagged integer.
      const double digits = a.size() > 1 ? std::clamp(std::floor(Number(a[1], f)), 0.0, 15.0) : 0.0;
      const double scale = std::pow(10.0, digits);
      return QRValue::Num(std::round(Number(a[0], f) * scale) / scale, digits == 0);
    }
    // The mask comes first and the value second; a date value passes as its underlying number.
    if (f == u"FORMATNUMERIC") return Arity(n, 2, 2), QRValue::Str(FormatFloat(Text(a[0]), Number(a[1], f)));
    if (f == u"FORMATDATETIME")
      return Arity(n, 2, 2), QRValue::Str(FormatDateTime(Text(a[0]), Number(a[1], f)));
    if (f == u"ISNULL") return Arity(n, 1, 1), QRValue::Boolean(a[0].Type == QRValue::Kind::Null);
    // DATE, TIME and NOW written with parentheses take no arguments; without parentheses they are
    // handled as names in Name.
    if (f == u"DATE") return Arity(n, 0, 0), QRValue::DateTime(::Date());
    if (f == u"TIME") return Arity(n, 0, 0), QRValue::DateTime(::Time());
    if (f == u"NOW") return Arity(n, 0, 0), QRValue::DateTime(::Now());
    Fail(text_, u"unknown function " + f);
  }

  // COUNT and SUM give 0 before any record. MIN, MAX and AVERAGE return 0 instead of dividing by a
  // zero count, and AVERAGE, the last case, divides Sum by Count.
  QRValue AggregateValue(Node& n) {
    if (n.Name == u"COUNT") return QRValue::Num(static_cast<double>(n.Count), true);
    if (n.Name == u"SUM") return QRValue::Num(n.Sum);
    if (n.Count == 0) return QRValue::Num(0);
    if (n.Name == u"MIN") return QRValue::Num(n.Min);
    if (n.Name == u"MAX") return QRValue::Num(n.Max);
    return QRValue::Num(n.Sum / static_cast<double>(n.Count));
  }

  const UnicodeString& text_;
  QRExprContext& ctx_;
};

// True when any node in the tree is an aggregate.
bool AnyAggregate(const Node& n) {
  if (n.Kind == Node::Op::Aggregate) return true;
  return std::any_of(n.Args.begin(), n.Args.end(), [](const NodePtr& a) { return AnyAggregate(*a); });
}

// Zeros the totals of every node, aggregate or not, throughout the tree.
void ResetNode(Node& n) {
  n.Sum = n.Min = n.Max = 0;
  n.Count = 0;
  for (auto& a : n.Args) ResetNode(*a);
}

}  // namespace

// Parsing happens only here, and text that does not parse makes the constructor raise, so a
// constructed object holds a parsed tree.
QRExpression::QRExpression(const UnicodeString& text) : text_(text) {
  Parser p(text_);
  root_ = p.ParseAll();
  if (root_->Kind == Node::Op::Literal && root_->Value.Type == QRValue::Kind::Null && Trim(text_).empty()) {
    Fail(text_, u"the expression is empty");
  }
}

QRExpression::~QRExpression() = default;
QRExpression::QRExpression(QRExpression&&) noexcept = default;
QRExpression& QRExpression::operator=(QRExpression&&) noexcept = default;

// Reads the aggregate totals without changing them; they stay the same until the next Accumulate
// or ResetAggregates.
QRValue QRExpression::Evaluate(QRExprContext& context) {
  Evaluator e(text_, context);
  return e.Eval(*root_);
}

bool QRExpression::HasAggregates() const {
  return AnyAggregate(*root_);
}

void QRExpression::Accumulate(QRExprContext& context) {
  Evaluator e(text_, context);
  e.Accumulate(*root_);
}

void QRExpression::ResetAggregates() {
  ResetNode(*root_);
}
