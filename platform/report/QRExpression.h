#pragma once
// The report's expression language, as TQRExpr, TQRExprMemo and group
// headers use it:
//   literals    12  3.5  'text' ('' inside for a quote)  TRUE  FALSE
//   names       FIELD or DATASET.FIELD (the context resolves them), report
//               functions (PAGENUMBER, COLUMNNUMBER, REPORTTITLE, ...)
//   operators   + - * /  = <> < > <= >=  AND OR NOT  ( )   (+ joins texts)
//   functions   IF(c, a, b)  STR(x)  UPPER(s)  LOWER(s)  PRETTY(s)
//               COPY(s, start, count)  LENGTH(s)  TRIM(s)  INT(x)  FRAC(x)
//               ROUND(x[, decimals])  ABS(x)  SQRT(x)  DATE  TIME  NOW
//               FORMATNUMERIC(mask, x)  FORMATDATETIME(mask, d)  ISNULL(x)
//   aggregates  SUM(x)  COUNT  MIN(x)  MAX(x)  AVERAGE(x), over the records
//               the engine feeds with Accumulate.
// Names and keywords are not case sensitive.

#include <memory>
#include <optional>
#include <vector>

#include "platform/rtl/UnicodeString.h"

struct QRValue {
  enum class Kind { Null, Number, String, Boolean, Date };
  Kind Type = Kind::Null;
  double Number = 0;  // numbers and dates
  bool IsInteger = false;
  UnicodeString Text;
  bool Bool = false;

  static QRValue Null() { return {}; }
  static QRValue Num(double v, bool isInteger = false) {
    QRValue r;
    r.Type = Kind::Number;
    r.Number = v;
    r.IsInteger = isInteger;
    return r;
  }
  static QRValue Str(UnicodeString s) {
    QRValue r;
    r.Type = Kind::String;
    r.Text = std::move(s);
    return r;
  }
  static QRValue Boolean(bool b) {
    QRValue r;
    r.Type = Kind::Boolean;
    r.Bool = b;
    return r;
  }
  static QRValue DateTime(double d) {
    QRValue r;
    r.Type = Kind::Date;
    r.Number = d;
    return r;
  }
  bool IsNumeric() const { return Type == Kind::Number; }
  // The text a value prints as when no mask formats it.
  UnicodeString ToText() const;
  bool operator==(const QRValue&) const = default;
};

// Where names come from.
class QRExprContext {
 public:
  virtual ~QRExprContext() = default;
  // A field (or other named value); nullopt when the name is unknown.
  virtual std::optional<QRValue> Lookup(const UnicodeString& name) = 0;
  // A report function such as PAGENUMBER (name in upper case); nullopt when it is none.
  virtual std::optional<QRValue> ReportFunction(const UnicodeString& upperName) {
    (void)upperName;
    return std::nullopt;
  }
};

class QRExpression {
 public:
  // Raises EConvertError, naming the place, when the text is not an expression.
  explicit QRExpression(const UnicodeString& text);
  ~QRExpression();
  QRExpression(QRExpression&&) noexcept;
  QRExpression& operator=(QRExpression&&) noexcept;

  // Raises EConvertError for an unknown name or a type that does not fit.
  QRValue Evaluate(QRExprContext& context);
  bool HasAggregates() const;
  // Adds the current record to the aggregates.
  void Accumulate(QRExprContext& context);
  void ResetAggregates();

  const UnicodeString& Text() const { return text_; }

  struct Node;

 private:
  UnicodeString text_;
  std::unique_ptr<Node> root_;
};
