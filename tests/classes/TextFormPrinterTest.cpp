// The writer's layout: what the class library writes, byte for byte.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/classes/TTextFormParser.h"
#include "platform/classes/TTextFormPrinter.h"

namespace {

// Prints a form holding only property P on object A: TA.
std::string PrintOne(TFormValue v) {
  TFormObject o;
  o.Name = "A";
  o.ClassName = "TA";
  o.Properties.push_back(TFormProperty{"P", std::move(v), 0});
  return PrintTextForm(o);
}

// Builds the expected text with CR LF ends, matching PrintOne's layout.
std::string Wrap(const std::string& body) {
  return "object A: TA\r\n" + body + "end\r\n";
}

struct FloatCase {
  double value;
  const char* text;
};

// Values get exactly 18 decimals, but only 16 significant digits, with zeros after them.
// 44.97916666666667 has 16 digits and prints as ...670000. A value that rounds to zero, such as
// -4.4e-19, prints without a minus sign.
TEST(TextFormPrinter, FloatsHave18DecimalsAnd16Digits) {
  const FloatCase cases[] = {
      {0.0, "0.000000000000000000"},
      {127.0, "127.000000000000000000"},
      {44.97916666666667, "44.979166666666670000"},
      {1846.791666666667, "1846.791666666667000000"},
      {-15.875, "-15.875000000000000000"},
      {-2.64583333333333, "-2.645833333333330000"},  // read from a 15-digit file
      {0.5, "0.500000000000000000"},
      {0.00001, "0.000010000000000000"},
      // Where the 18 decimals end inside the 16 digits, they are rounded.
      {9.999999999999999e-12, "0.000000000010000000"},
      {1.00000005e-11, "0.000000000010000000"},
      {-4.4e-19, "0.000000000000000000"},
      {6e-19, "0.000000000000000001"},
  };
  for (const FloatCase& c : cases) EXPECT_EQ(FormatFormFloat(c.value), c.text) << c.value;
}

// Printable ASCII goes in quoted runs and everything else as #decimal codes. A quote becomes #39
// rather than being doubled, so "''" prints as codes alone, with no empty run.
TEST(TextFormPrinter, StringsAreQuotedRunsAndCharacterCodes) {
  struct Case {
    UnicodeString value;
    std::string line;
  };
  const Case cases[] = {
      {u"QRLabel1", "  P = 'QRLabel1'\r\n"},
      {u"", "  P = ''\r\n"},
      {u"It's", "  P = 'It'#39's'\r\n"},
      {u"''", "  P = #39#39\r\n"},
      {u"C\u00f3digos", "  P = 'C'#243'digos'\r\n"},
      {u"\u5b8b\u4f53", "  P = #23435#20307\r\n"},
      {u"a\r\nb\t", "  P = 'a'#13#10'b'#9\r\n"},
      {u"\u2013 \u20ac", "  P = #8211' '#8364\r\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(PrintOne(TFormValue::OfString(c.value)), Wrap(c.line));
}

// Up to 64 characters stay on the property line. Past that, the value starts on the next line in
// 64-character fragments joined by " +".
TEST(TextFormPrinter, LongStringsGoInFragmentsOf64Characters) {
  EXPECT_EQ(PrintOne(TFormValue::OfString(UnicodeString(64, u'x'))),
            Wrap("  P = '" + std::string(64, 'x') + "'\r\n"));
  EXPECT_EQ(PrintOne(TFormValue::OfString(UnicodeString(65, u'x'))),
            Wrap("  P = \r\n    '" + std::string(64, 'x') + "' +\r\n    'x'\r\n"));
  // Each #n counts as one character, wherever the cut falls.
  UnicodeString mixed = UnicodeString(63, u'y') + u"\u00e9\u00e9z";
  EXPECT_EQ(PrintOne(TFormValue::OfString(mixed)),
            Wrap("  P = \r\n    '" + std::string(63, 'y') + "'#233 +\r\n    #233'z'\r\n"));
}

// List items go one per line, one level deeper. A long string inside a list is split one level
// deeper still, after an empty line. Binary data is written as 64 hex digits, that is 32 bytes,
// per line, and empty values print as (), {} and <>.
TEST(TextFormPrinter, ListsBinaryAndCollections) {
  TFormValue list;
  list.Kind = TValueKind::List;
  list.List = {TFormValue::OfString(u"PAGENUMBER"), TFormValue::OfString(UnicodeString(70, u'q')),
               TFormValue::OfFloat(0)};
  EXPECT_EQ(PrintOne(list), Wrap("  P = (\r\n    'PAGENUMBER'\r\n    \r\n      '" + std::string(64, 'q') +
                                 "' +\r\n      'qqqqqq'\r\n    0.000000000000000000)\r\n"));

  TFormValue empty;
  empty.Kind = TValueKind::List;
  EXPECT_EQ(PrintOne(empty), Wrap("  P = ()\r\n"));

  TFormValue bin;
  bin.Kind = TValueKind::Binary;
  bin.Bytes = std::string(33, '\xAB');
  std::string line;
  for (int i = 0; i < 32; ++i) line += "AB";
  EXPECT_EQ(PrintOne(bin), Wrap("  P = {\r\n    " + line + "\r\n    AB}\r\n"));
  bin.Bytes.clear();
  EXPECT_EQ(PrintOne(bin), Wrap("  P = {}\r\n"));

  TFormValue coll;
  coll.Kind = TValueKind::Collection;
  coll.Items.push_back({TFormProperty{"Name", TFormValue::OfString(u"LLNO"), 0},
                        TFormProperty{"Size", TFormValue::OfInt(12), 0}});
  coll.Items.push_back({});
  EXPECT_EQ(PrintOne(coll), Wrap("  P = <\r\n    item\r\n      Name = 'LLNO'\r\n      Size = 12\r\n    "
                                 "end\r\n    item\r\n    end>\r\n"));
  coll.Items.clear();
  EXPECT_EQ(PrintOne(coll), Wrap("  P = <>\r\n"));

  TFormValue set;
  set.Kind = TValueKind::Set;
  set.Set = {"fsBold", "fsItalic"};
  EXPECT_EQ(PrintOne(set), Wrap("  P = [fsBold, fsItalic]\r\n"));
}

// The header keyword follows Kind, Index is printed in brackets, and a nameless object prints its
// class alone.
TEST(TextFormPrinter, HeadersAndNesting) {
  TFormObject root;
  root.Name = "qrUserReport";
  root.ClassName = "TqrUserReport";
  root.Kind = TFormObjectKind::Inherited;
  TFormObject band;
  band.Name = "qrbTitle";
  band.ClassName = "TQRBand";
  band.Index = 0;
  TFormObject field;
  field.ClassName = "TDateTimeField";
  band.Children.push_back(field);
  root.Children.push_back(band);
  EXPECT_EQ(PrintTextForm(root),
            "inherited qrUserReport: TqrUserReport\r\n"
            "  object qrbTitle: TQRBand [0]\r\n"
            "    object TDateTimeField\r\n"
            "    end\r\n"
            "  end\r\n"
            "end\r\n");
}

// Every code unit from 1 to 399 plus a surrogate pair must survive printing and parsing unchanged,
// and the parsed tree must print to the same text.
TEST(TextFormPrinter, WhatItPrintsReadsBackToTheSameTree) {
  TFormObject o;
  o.Name = "A";
  o.ClassName = "TA";
  UnicodeString all;
  for (char16_t c = 1; c < 400; ++c) all += c;
  all += u"\xD83D\xDE00";  // a surrogate pair stays two code units
  o.Properties.push_back(TFormProperty{"S", TFormValue::OfString(all), 0});
  o.Properties.push_back(TFormProperty{"F", TFormValue::OfFloat(-1234.5678), 0});
  o.Properties.push_back(TFormProperty{"I", TFormValue::OfInt(-2147483648LL), 0});
  const std::string text = PrintTextForm(o);
  const TFormObject back = ParseTextForm(text);
  EXPECT_TRUE(back == o) << DescribeDifference(back, o);
  EXPECT_EQ(PrintTextForm(back), text);
}

// Texts of recent values are reused; a value must never get another's text,
// whatever the order of the values and however they share the reuse slots.
TEST(TextFormPrinter, FloatTextsDoNotDependOnWhatCameBefore) {
  std::vector<double> values;
  // Three thousand distinct values of alternating sign, printed again in reverse and then every
  // seventh. A cached text handed to the wrong value would show up as a mismatch.
  for (int i = 0; i < 3000; ++i) values.push_back((i % 2 ? -1 : 1) * (i * 0.7 + i / 3.0));
  values.push_back(0.0);
  values.push_back(-0.0);
  values.push_back(1e300);
  std::vector<std::string> first;
  for (double v : values) first.push_back(FormatFormFloat(v));
  for (std::size_t i = values.size(); i-- > 0;) EXPECT_EQ(FormatFormFloat(values[i]), first[i]) << values[i];
  for (std::size_t i = 0; i < values.size(); i += 7)
    EXPECT_EQ(FormatFormFloat(values[i]), first[i]) << values[i];
  // The entry at size-2 is -0.0, which must print without a sign.
  EXPECT_EQ(first[values.size() - 2], "0.000000000000000000");
}

// Fixed notation of a huge value would not fit the 64 bytes the callers
// give; it is written with an exponent, its 16 digits kept.
TEST(TextFormPrinter, HugeFloatsKeepToTheBufferAndReadBack) {
  // FormatFormFloatTo writes into the caller's buffer and returns its end. The text must fit in 64
  // bytes and parse back to exactly the same double.
  for (double v : {1e300, -1.5e308, 1.234567890123457e46}) {
    char buf[64];
    char* end = FormatFormFloatTo(buf, v);
    ASSERT_LE(end - buf, 64);
    const TFormObject back = ParseTextForm(Wrap("  P = " + std::string(buf, end) + "\r\n"));
    EXPECT_EQ(back.Properties.at(0).Value.Float, v) << std::string(buf, end);
  }
}

}  // namespace
