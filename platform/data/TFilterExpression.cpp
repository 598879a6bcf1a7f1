/*
 * Parses a filter text once into a tree of nodes, then evaluates that tree against the data set's
 * current record on every Matches call. Advance splits the text into tokens for a
 * recursive-descent Parser in which OR binds loosest and NOT binds tightest. ParseCompare looks up
 * each field by name on the data set and converts the literal to that field's type at parse time,
 * so a bad value or an unknown field raises during construction. Evaluate walks the tree: Compare
 * reads the bound field's raw value and returns a sign, and Holds checks that sign against the
 * operator.
 */
#include "platform/data/TFilterExpression.h"

#include <string>

#include "platform/classes/TStrings.h"
#include "platform/data/TDataSet.h"
#include "platform/data/TField.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/FormatFloat.h"
#include "platform/rtl/StrUtils.h"

enum class CompareOp { Eq, Ne, Lt, Gt, Le, Ge };

// And and Or nodes use left and right, Not uses only left, and Compare nodes use the field, the
// operator and the prepared literal.
struct TFilterExpression::Node {
  enum class Kind { And, Or, Not, Compare } kind = Kind::Compare;
  std::unique_ptr<Node> left;
  std::unique_ptr<Node> right;
  // Compare
  const TField* field = nullptr;
  CompareOp op = CompareOp::Eq;
  UnicodeString literal;
  // Set when the literal is ''. Such a literal is never converted, and Compare treats it as the
  // lowest value.
  bool emptyLiteral = false;
  double number = 0;       // the literal as a number, date or boolean
  bool caseInsensitive = false;
  bool prefix = false;     // text literal 'abc*': compares the start of the value
};

namespace {

using Node = TFilterExpression::Node;

enum class Tok { End, Name, Text, Number, Op, LParen, RParen, And, Or, Not };

struct Token {
  Tok kind = Tok::End;
  UnicodeString text;
  CompareOp op = CompareOp::Eq;
  // Offset of the token's first character; Fail reports it 1-based.
  std::size_t pos = 0;
};

// Accepts letters, digits, '_' and '.', plus code points 0xC0 to 0x24F except the multiplication
// and division signs, so unbracketed names can contain accented Latin letters.
bool IsNameChar(char16_t c) {
  return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_' ||
         c == u'.' || (c >= 0xC0 && c != 0xD7 && c != 0xF7 && c < 0x250);
}

class Parser {
 public:
  Parser(const UnicodeString& text, const TDataSet& dataSet, bool caseInsensitive, bool partialCompare)
      : text_(text), dataSet_(dataSet), caseInsensitive_(caseInsensitive), partialCompare_(partialCompare) {
    // Loads the first token, so every parse routine can inspect tok_ as soon as it is entered.
    Advance();
  }

  std::unique_ptr<Node> Parse() {
    auto node = ParseOr();
    // Anything left after a complete expression is an error; for example, the stray ')' in "A=1)".
    if (tok_.kind != Tok::End) Fail(u"unexpected text");
    return node;
  }

 private:
  [[noreturn]] void Fail(const UnicodeString& what) const {
    // The data set's name is prefixed only when it has one. The position shown is tok_.pos + 1, so
    // the first character counts as position 1.
    const UnicodeString prefix = dataSet_.Name().empty() ? UnicodeString() : dataSet_.Name() + u": ";
    throw EDatabaseError(prefix + u"Error in filter expression \"" + text_ + u"\" at position " +
                         IntToStr(static_cast<std::int64_t>(tok_.pos + 1)) + u": " + what);
  }

  void SkipBlanks() {
    while (i_ < text_.size() && text_[i_] <= u' ') ++i_;
  }

  void Advance() {
    SkipBlanks();
    tok_ = Token();
    tok_.pos = i_;
    // At the end of the text the token stays End, and End stops every loop in the parser.
    if (i_ >= text_.size()) return;
    const char16_t c = text_[i_];
    if (c == u'(') {
      tok_.kind = Tok::LParen;
      ++i_;
    } else if (c == u')') {
      tok_.kind = Tok::RParen;
      ++i_;
    } else if (c == u'\'') {
      ++i_;
      UnicodeString value;
      for (;;) {
        if (i_ >= text_.size()) Fail(u"unterminated quoted value");
        if (text_[i_] == u'\'') {
          if (i_ + 1 < text_.size() && text_[i_ + 1] == u'\'') {
            value += u'\'';
            i_ += 2;
            continue;
          }
          ++i_;
          break;
        }
        value += text_[i_++];
      }
      tok_.kind = Tok::Text;
      tok_.text = value;
    } else if (c == u'[') {
      // Everything up to the first ']' is the name, blanks included; a name cannot contain ']'.
      const std::size_t end = text_.find(u']', i_);
      if (end == UnicodeString::npos) Fail(u"unterminated field name");
      tok_.kind = Tok::Name;
      tok_.text = text_.substr(i_ + 1, end - i_ - 1);
      i_ = end + 1;
    } else if (c == u'=' || c == u'<' || c == u'>') {
      tok_.kind = Tok::Op;
      const char16_t n = i_ + 1 < text_.size() ? text_[i_ + 1] : u'\0';
      if (c == u'=') {
        tok_.op = CompareOp::Eq;
        ++i_;
      } else if (c == u'<' && n == u'>') {
        tok_.op = CompareOp::Ne;
        i_ += 2;
      } else if (n == u'=') {
        tok_.op = c == u'<' ? CompareOp::Le : CompareOp::Ge;
        i_ += 2;
      } else {
        tok_.op = c == u'<' ? CompareOp::Lt : CompareOp::Gt;
        ++i_;
      }
    } else if ((c >= u'0' && c <= u'9') || c == u'-' || c == u'+') {
      std::size_t j = i_ + 1;
      while (j < text_.size() && ((text_[j] >= u'0' && text_[j] <= u'9') || text_[j] == u'.' || text_[j] == u',' ||
                                  text_[j] == u'e' || text_[j] == u'E'))
        ++j;
      tok_.kind = Tok::Number;
      tok_.text = text_.substr(i_, j - i_);
      i_ = j;
    } else if (IsNameChar(c)) {
      std::size_t j = i_;
      while (j < text_.size() && IsNameChar(text_[j])) ++j;
      tok_.text = text_.substr(i_, j - i_);
      i_ = j;
      // AND, OR and NOT in any letter case are keywords. Every other run of name characters is a
      // field name, so a field named And has to be written in brackets.
      if (SameText(tok_.text, u"AND"))
        tok_.kind = Tok::And;
      else if (SameText(tok_.text, u"OR"))
        tok_.kind = Tok::Or;
      else if (SameText(tok_.text, u"NOT"))
        tok_.kind = Tok::Not;
      else
        tok_.kind = Tok::Name;
    } else {
      Fail(u"unexpected character");
    }
  }

  // A Not node passes null as r and uses only left.
  std::unique_ptr<Node> Binary(Node::Kind kind, std::unique_ptr<Node> l, std::unique_ptr<Node> r) {
    auto n = std::make_unique<Node>();
    n->kind = kind;
    n->left = std::move(l);
    n->right = std::move(r);
    return n;
  }

  std::unique_ptr<Node> ParseOr() {
    auto left = ParseAnd();
    // The loop builds left-associative trees: A OR B OR C becomes Or(Or(A,B),C).
    while (tok_.kind == Tok::Or) {
      Advance();
      left = Binary(Node::Kind::Or, std::move(left), ParseAnd());
    }
    return left;
  }

  std::unique_ptr<Node> ParseAnd() {
    auto left = ParseFactor();
    while (tok_.kind == Tok::And) {
      Advance();
      left = Binary(Node::Kind::And, std::move(left), ParseFactor());
    }
    return left;
  }

  std::unique_ptr<Node> ParseFactor() {
    if (tok_.kind == Tok::Not) {
      // depth_ counts the NOT and parenthesis levels currently open. Beyond 200 the parse stops,
      // which bounds the recursion.
      if (++depth_ > 200) Fail(u"too deeply nested");
      Advance();
      auto inner = ParseFactor();
      --depth_;
      return Binary(Node::Kind::Not, std::move(inner), nullptr);
    }
    if (tok_.kind == Tok::LParen) {
      if (++depth_ > 200) Fail(u"too deeply nested");
      Advance();
      // The full grammar restarts at OR inside parentheses, so (A OR B) AND C groups as written.
      auto inner = ParseOr();
      --depth_;
      if (tok_.kind != Tok::RParen) Fail(u"expected ')'");
      Advance();
      return inner;
    }
    return ParseCompare();
  }

  // Swaps the direction of the operator when the literal comes first, so 5 < Qty is evaluated as
  // Qty > 5. = and <> are symmetric and stay as they are.
  static CompareOp Mirror(CompareOp op) {
    switch (op) {
      case CompareOp::Lt: return CompareOp::Gt;
      case CompareOp::Gt: return CompareOp::Lt;
      case CompareOp::Le: return CompareOp::Ge;
      case CompareOp::Ge: return CompareOp::Le;
      default: return op;
    }
  }

  std::unique_ptr<Node> ParseCompare() {
    auto n = std::make_unique<Node>();
    n->caseInsensitive = caseInsensitive_;
    bool fieldFirst = true;
    // Copies the token, because the Advance calls below overwrite tok_.
    Token lhs = tok_;
    if (lhs.kind == Tok::Name) {
      n->field = BindField(lhs);
    } else if (lhs.kind == Tok::Text || lhs.kind == Tok::Number) {
      fieldFirst = false;
      n->literal = lhs.text;
    } else {
      Fail(u"expected a field name or a quoted value");
    }
    Advance();
    if (tok_.kind != Tok::Op) Fail(u"expected a comparison (=, <>, <, >, <=, >=)");
    n->op = tok_.op;
    Advance();
    Token rhs = tok_;
    if (fieldFirst) {
      if (rhs.kind != Tok::Text && rhs.kind != Tok::Number) Fail(u"expected a quoted value");
      n->literal = rhs.text;
    } else {
      if (rhs.kind != Tok::Name) Fail(u"expected a field name");
      n->field = BindField(rhs);
      n->op = Mirror(n->op);
    }
    // The literal's token is kept so that a conversion error reports the literal's position. By
    // then tok_ has already moved past it.
    const Token literalToken = fieldFirst ? rhs : lhs;
    Advance();
    PrepareLiteral(*n, literalToken);
    return n;
  }

  const TField* BindField(const Token& t) {
    const TField* f = dataSet_.FindField(t.text);
    if (!f) {
      // Restores the name's token so that Fail reports where the name is, not the current
      // position.
      tok_ = t;
      Fail(u"field '" + t.text + u"' not found");
    }
    return f;
  }

  // Converts the literal to the field's type once, so that a value that does
  // not fit the field is reported when the filter is set.
  void PrepareLiteral(Node& n, const Token& t) {
    // An empty literal skips conversion and the '*' rule; Compare handles it separately.
    n.emptyLiteral = n.literal.empty();
    if (n.emptyLiteral) return;
    const bool text = n.field->DataType() == TFieldType::ftString || n.field->DataType() == TFieldType::ftMemo;
    // Prefix matching needs partial compare, a text field, = or <>, and at least one character
    // before the '*'. So 'ab*' becomes the prefix ab, while a literal that is only '*' is compared
    // as the text '*'.
    if (text && partialCompare_ && n.literal.size() > 1 && n.literal.back() == u'*' &&
        (n.op == CompareOp::Eq || n.op == CompareOp::Ne)) {
      n.prefix = true;
      n.literal.pop_back();
    }
    bool ok = true;
    if (n.field->IsNumeric()) {
      // Tries the regional format first and falls back to the invariant one. This way 1.5 reads
      // even where the decimal separator is ','.
      ok = TryStrToFloat(Trim(n.literal), n.number);
      if (!ok) {
        // Numbers written with a '.' read the same under any regional settings.
        TFormatSettings invariant = TFormatSettings::Invariant();
        ok = TryStrToFloat(Trim(n.literal), n.number, invariant);
      }
    } else if (n.field->DataType() == TFieldType::ftDate || n.field->DataType() == TFieldType::ftDateTime ||
               n.field->DataType() == TFieldType::ftTime) {
      // Date and time literals are read only under the regional settings.
      ok = TryStrToDateTime(Trim(n.literal), n.number);
    } else if (n.field->DataType() == TFieldType::ftBoolean) {
      // Only True or False are accepted, in any case. They are stored as 1 or 0 to match how
      // Compare reads a boolean field.
      if (SameText(Trim(n.literal), u"True"))
        n.number = 1;
      else if (SameText(Trim(n.literal), u"False"))
        n.number = 0;
      else
        ok = false;
    }
    // Text fields never reach this failure, because any text is a valid value for them.
    if (!ok) {
      tok_ = t;
      Fail(u"'" + n.literal + u"' is not a valid value for field '" + n.field->FieldName() + u"'");
    }
  }

  const UnicodeString& text_;
  const TDataSet& dataSet_;
  bool caseInsensitive_ = false;
  bool partialCompare_ = true;
  std::size_t i_ = 0;
  int depth_ = 0;
  Token tok_;
};

bool Holds(CompareOp op, int c) {
  // Maps the sign from Compare onto the operator: -1 satisfies Lt, Le and Ne.
  switch (op) {
    case CompareOp::Eq: return c == 0;
    case CompareOp::Ne: return c != 0;
    case CompareOp::Lt: return c < 0;
    case CompareOp::Gt: return c > 0;
    case CompareOp::Le: return c <= 0;
    case CompareOp::Ge: return c >= 0;
  }
  return false;
}

// The empty value (an empty field, the literal '') sorts before every other.
int Compare(const Node& n) {
  // A null value, or a string variant with empty text, counts as empty.
  const Variant& v = n.field->Raw();
  const bool emptyValue = v.IsNull() || (v.VarType() == TVarType::varString && v.Text().IsEmpty());
  // Each side is ranked 0 if empty and 1 if not, then the ranks are subtracted. An empty field
  // against 'x' gives -1, a field 'x' against '' gives 1, and both empty give 0.
  if (emptyValue || n.emptyLiteral) return (emptyValue ? 0 : 1) - (n.emptyLiteral ? 0 : 1);
  const TFieldType type = n.field->DataType();
  if (n.field->IsNumeric() || type == TFieldType::ftDate || type == TFieldType::ftDateTime ||
      type == TFieldType::ftTime || type == TFieldType::ftBoolean) {
    // Numeric, date, time and boolean fields compare as doubles against the number prepared at
    // parse time.
    const double d = type == TFieldType::ftBoolean ? (v.AsBoolean() ? 1 : 0) : v.AsDouble();
    return d < n.number ? -1 : (d > n.number ? 1 : 0);
  }
  UnicodeString value = v.AsString();
  // For the prefix ab, the value abcd is cut to ab and compares equal. A shorter value such as a
  // is left whole and compares unequal.
  if (n.prefix && value.size() > n.literal.size()) value.resize(n.literal.size());
  // The case setting taken at parse time picks between the case-ignoring and the exact comparison.
  return n.caseInsensitive ? TStrings::CompareText(value, n.literal) : TStrings::CompareStr(value, n.literal);
}

bool Evaluate(const Node& n) {
  switch (n.kind) {
    // && and || short-circuit, so the right subtree is not evaluated when the left one already
    // decides.
    case Node::Kind::And: return Evaluate(*n.left) && Evaluate(*n.right);
    case Node::Kind::Or: return Evaluate(*n.left) || Evaluate(*n.right);
    case Node::Kind::Not: return !Evaluate(*n.left);
    case Node::Kind::Compare: return Holds(n.op, Compare(n));
  }
  return false;
}

}  // namespace

TFilterExpression::TFilterExpression(const UnicodeString& text, const TDataSet& dataSet, bool caseInsensitive,
                                     bool partialCompare) {
  Parser parser(text, dataSet, caseInsensitive, partialCompare);
  // Any parse error propagates out of the constructor as EDatabaseError.
  root_ = parser.Parse();
}

TFilterExpression::~TFilterExpression() = default;

// Evaluates against whatever record the bound fields currently hold.
bool TFilterExpression::Matches() const { return root_ ? Evaluate(*root_) : true; }
