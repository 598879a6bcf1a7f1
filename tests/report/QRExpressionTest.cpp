// The expression language: values, operators, functions, names and errors.

#include <gtest/gtest.h>

#include <QString>
#include <map>
#include <random>

#include "platform/report/QRExpression.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/FormatSettings.h"

namespace {

// Serves a fixed table of values. Names are matched whole, dots included, so "Memdata.CODIGO" is
// one key. An unknown name returns nullopt, which the runtime cases rely on for NOSUCH.
class Fields : public QRExprContext {
 public:
  std::map<UnicodeString, QRValue> Values{{u"PRECIO", QRValue::Num(12.5)},
                                          {u"UNIDADES", QRValue::Num(3, true)},
                                          {u"NOMBRE", QRValue::Str(u"jamón ibérico")},
                                          {u"VACIO", QRValue::Null()},
                                          {u"Memdata.CODIGO", QRValue::Str(u"84")}};
  std::optional<QRValue> Lookup(const UnicodeString& name) override {
    auto it = Values.find(name);
    if (it == Values.end()) return std::nullopt;
    return it->second;
  }
  // Only PAGENUMBER is known, as 7. The "pagenumber + 1" case shows it is reached whatever the
  // case of the name.
  std::optional<QRValue> ReportFunction(const UnicodeString& name) override {
    if (name == u"PAGENUMBER") return QRValue::Num(7, true);
    return std::nullopt;
  }
};

struct Case {
  const char16_t* expr;
  const char16_t* text;  // the value's printed text
};

TEST(QRExpression, EvaluatesToTheExpectedText) {
  // Invariant settings make "10 / 4" print as "2.5" with a point, independent of the machine's
  // locale.
  TFormatSettingsScope invariant(TFormatSettings::Invariant());
  // COPY counts from 1: in "jamón ibérico", positions 7 to 9 are "ibé", and a start past the end
  // gives an empty text. LENGTH counts characters, so accented letters count once. A null value
  // acts as 0 in "VACIO + 1", and ROUND(2.345, 2) is expected to round up to 2.35.
  const Case cases[] = {
      {u"1 + 2 * 3", u"7"},
      {u"(1 + 2) * 3", u"9"},
      {u"10 / 4", u"2.5"},
      {u"-PRECIO + 2", u"-10.5"},
      {u"PRECIO * UNIDADES", u"37.5"},
      {u"'a' + 'b' + STR(UNIDADES)", u"ab3"},
      {u"'it''s'", u"it's"},
      {u"\"dq\"", u"dq"},
      {u"UPPER(NOMBRE)", u"JAMÓN IBÉRICO"},
      {u"PRETTY(NOMBRE)", u"Jamón ibérico"},
      {u"COPY(NOMBRE, 7, 3)", u"ibé"},
      {u"COPY(NOMBRE, 50, 3)", u""},
      {u"LENGTH(NOMBRE)", u"13"},
      {u"IF(PRECIO > 10, 'caro', 'barato')", u"caro"},
      {u"IF(PRECIO <= 10, 'caro', 'barato')", u"barato"},
      {u"UNIDADES = 3 AND NOT (PRECIO < 1)", u"True"},
      {u"UNIDADES <> 3 OR FALSE", u"False"},
      {u"'abc' < 'abd'", u"True"},
      {u"INT(7.9) + FRAC(0.25)", u"7.25"},
      {u"ROUND(2.345, 2)", u"2.35"},
      {u"ABS(-4)", u"4"},
      {u"SQRT(16)", u"4"},
      {u"FORMATNUMERIC('0.00', PRECIO)", u"12.50"},
      {u"STR(PAGENUMBER)", u"7"},
      {u"pagenumber + 1", u"8"},
      {u"Memdata.CODIGO", u"84"},
      {u"ISNULL(VACIO)", u"True"},
      {u"VACIO + 1", u"1"},
  };
  for (const Case& c : cases) {
    // A fresh context for each case, so no case can see values left by another.
    Fields fields;
    QRExpression e(c.expr);
    EXPECT_EQ(e.Evaluate(fields).ToText(), c.text) << QString::fromStdU16String(c.expr).toStdString();
  }
}

TEST(QRExpression, RejectsBadTextAndBadValuesWithTheExpression) {
  // Syntax errors are raised by the constructor, before any evaluation. The runtime cases below
  // compile and fail only in Evaluate. Either way the error must be EConvertError.
  const char16_t* syntax[] = {u"", u"1 +", u"(1", u"'open", u"1 2", u"a # b", u"IF(1, 2"};
  for (const char16_t* text : syntax) {
    EXPECT_THROW(QRExpression{text}, EConvertError) << QString::fromStdU16String(text).toStdString();
  }
  const char16_t* runtime[] = {u"NOSUCH", u"NOSUCHFN(1)", u"1 / 0", u"NOMBRE * 2", u"IF(1, 2)", u"SQRT(-1)"};
  for (const char16_t* text : runtime) {
    Fields fields;
    QRExpression e(text);
    try {
      e.Evaluate(fields);
      ADD_FAILURE() << "no error for " << QString::fromStdU16String(text).toStdString();
    } catch (const EConvertError& err) {
      // The message must carry the expression's own text, so a report error can point at the
      // failing control.
      EXPECT_NE(err.Message.find(text), UnicodeString::npos);
    }
  }
}

TEST(QRExpression, DeepNestingIsAnErrorNotACrash) {
  // These are 5000 nested parentheses, 100000 chained additions, 100000 unary minuses and 100000
  // NOTs. Each must be refused at construction with EConvertError rather than exhausting the
  // stack.
  UnicodeString parens(5000, u'(');
  parens += u"1" + UnicodeString(5000, u')');
  UnicodeString chain = u"1";
  for (int i = 0; i < 100000; ++i) chain += u"+1";
  UnicodeString nots;
  for (int i = 0; i < 100000; ++i) nots += u"NOT ";
  nots += u"TRUE";
  for (const UnicodeString& text : {parens, chain, UnicodeString(100000, u'-') + u"1", nots}) {
    EXPECT_THROW(QRExpression{text}, EConvertError) << text.size();
  }
  // Long but shallow is fine.
  UnicodeString wide = u"1";
  // 1 plus 150 added ones gives 151, so a long but flat expression still evaluates.
  for (int i = 0; i < 150; ++i) wide += u"+1";
  Fields fields;
  EXPECT_EQ(QRExpression(wide).Evaluate(fields).ToText(), u"151");
}

// Random texts of the language's characters compile and evaluate, or fail
// with EConvertError; nothing else.
TEST(QRExpression, RandomTextsNeverCrash) {
  const std::u16string alphabet =
      u"0123456789.+-*/=<>(),' \"ABCDEFIOPRSTNUacdz_ANDORNOTIFSUMCOUNTPRECIONOMBRE";
  // A fixed seed makes every run draw the same 20000 texts of 0 to 23 characters. A length of 0
  // gives the empty text, which is a syntax error.
  std::mt19937 rng(7);
  for (int round = 0; round < 20000; ++round) {
    std::u16string text;
    const size_t len = rng() % 24;
    for (size_t i = 0; i < len; ++i) text += alphabet[rng() % alphabet.size()];
    try {
      QRExpression e(text);
      Fields fields;
      e.Evaluate(fields);
      // Accumulate is exercised too, since a random text may contain SUM or COUNT.
      e.Accumulate(fields);
    } catch (const EConvertError&) {
    }
  }
}

TEST(QRExpression, AggregatesCountTheRecordsFed) {
  TFormatSettingsScope invariant(TFormatSettings::Invariant());
  Fields fields;
  QRExpression sum(u"SUM(PRECIO)"), count(u"COUNT"), avg(u"AVERAGE(PRECIO)"), lo(u"MIN(PRECIO)"),
      hi(u"MAX(PRECIO) * 2");
  // Each price is fed to every expression in turn: 4, then 1, then 7.
  for (double price : {4.0, 1.0, 7.0}) {
    fields.Values[u"PRECIO"] = QRValue::Num(price);
    for (QRExpression* e : {&sum, &count, &avg, &lo, &hi}) e->Accumulate(fields);
  }
  // After three records: SUM 4 + 1 + 7 = 12, COUNT 3, AVERAGE 12 / 3 = 4, MIN 1, and MAX 7 scaled
  // afterwards to 14.
  EXPECT_EQ(sum.Evaluate(fields).ToText(), u"12");
  EXPECT_EQ(count.Evaluate(fields).ToText(), u"3");
  EXPECT_EQ(avg.Evaluate(fields).ToText(), u"4");
  EXPECT_EQ(lo.Evaluate(fields).ToText(), u"1");
  EXPECT_EQ(hi.Evaluate(fields).ToText(), u"14");
  EXPECT_TRUE(sum.HasAggregates());
  EXPECT_FALSE(QRExpression(u"PRECIO").HasAggregates());
  // ResetAggregates clears the running total, so the next Evaluate gives SUM 0 again.
  sum.ResetAggregates();
  EXPECT_EQ(sum.Evaluate(fields).ToText(), u"0");
}

}  // namespace
