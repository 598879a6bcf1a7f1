// The reader's grammar: every construct of the format reads into the right
// tree, and every kind of malformed text fails with the line of the fault.
#include <gtest/gtest.h>

#include <charconv>
#include <cstring>
#include <string>

#include "platform/classes/EReadError.h"
#include "platform/classes/TTextFormParser.h"

namespace {

// Returns the first property with that name; a missing one throws, so the test fails instead of
// reading a wrong value.
const TFormValue& Prop(const TFormObject& o, const std::string& name) {
  for (const TFormProperty& p : o.Properties)
    if (p.Name == name) return p.Value;
  throw std::runtime_error("no property " + name);
}

// One form holding every value kind. It covers $ hex integers, a trailing dot that still makes a
// float, an 's' suffix kept in FloatSuffix, and #n codes and doubled quotes joined with quoted
// runs. It also covers + joining string fragments across lines, dotted identifiers, lists of mixed
// values, hex bytes with blanks between groups, and collection items.
TEST(TextFormParser, ReadsEveryValueKind) {
  const std::string text =
      "object Form1: TForm1\r\n"
      "  Tag = -14\r\n"
      "  Color = $80000008\r\n"
      "  Ratio = 21.1666666666667\r\n"
      "  Exp = 1.5E-6\r\n"
      "  Single = 2.5s\r\n"
      "  Whole = 1.\r\n"
      "  Caption = 'Rela'#231#227'o'#13#10'It''s'\r\n"
      "  Long = \r\n"
      "    'abc' +\r\n"
      "    'def'\r\n"
      "  Enabled = False\r\n"
      "  DataSet = dmDatabase.tblRepLine\r\n"
      "  Font.Style = [fsBold, fsItalic]\r\n"
      "  Options = []\r\n"
      "  Lines.Strings = (\r\n"
      "    'uno'\r\n"
      "    ''\r\n"
      "    127 2970)\r\n"
      "  Picture.Data = {\r\n"
      "    0754 42 69746D6170\r\n"
      "    FF}\r\n"
      "  ParamData = <\r\n"
      "    item\r\n"
      "      Name = 'LLNO'\r\n"
      "      Size = 12\r\n"
      "    end>\r\n"
      "  Params = <>\r\n"
      "end\r\n";
  const TFormObject o = ParseTextForm(text);
  EXPECT_EQ(o.Name, "Form1");
  EXPECT_EQ(o.ClassName, "TForm1");
  EXPECT_EQ(Prop(o, "Tag").Int, -14);
  EXPECT_EQ(Prop(o, "Color").Int, 0x80000008LL);
  EXPECT_EQ(Prop(o, "Ratio").Kind, TValueKind::Float);
  EXPECT_DOUBLE_EQ(Prop(o, "Ratio").Float, 21.1666666666667);
  EXPECT_DOUBLE_EQ(Prop(o, "Exp").Float, 1.5e-6);
  EXPECT_EQ(Prop(o, "Single").FloatSuffix, 's');
  EXPECT_EQ(Prop(o, "Whole").Kind, TValueKind::Float);
  EXPECT_EQ(Prop(o, "Caption").Str, u"Rela\u00e7\u00e3o\r\nIt's");
  EXPECT_EQ(Prop(o, "Long").Str, u"abcdef");
  EXPECT_EQ(Prop(o, "Enabled").Ident, "False");
  EXPECT_EQ(Prop(o, "DataSet").Ident, "dmDatabase.tblRepLine");
  EXPECT_EQ(Prop(o, "Font.Style").Set, (std::vector<std::string>{"fsBold", "fsItalic"}));
  EXPECT_TRUE(Prop(o, "Options").Set.empty());
  ASSERT_EQ(Prop(o, "Lines.Strings").List.size(), 4u);
  EXPECT_EQ(Prop(o, "Lines.Strings").List[1].Str, u"");
  EXPECT_EQ(Prop(o, "Lines.Strings").List[3].Int, 2970);
  EXPECT_EQ(Prop(o, "Picture.Data").Bytes, std::string("\x07TBitmap\xFF"));
  ASSERT_EQ(Prop(o, "ParamData").Items.size(), 1u);
  // Each item is the vector of its properties, in file order.
  EXPECT_EQ(Prop(o, "ParamData").Items[0][0].Name, "Name");
  EXPECT_EQ(Prop(o, "ParamData").Items[0][1].Value.Int, 12);
  EXPECT_TRUE(Prop(o, "Params").Items.empty());
}

// Keywords are read without regard to case, a UTF-8 mark before the first word is skipped, [n]
// sets Index, and a header with only a class leaves Name empty. Lines are counted across LF, and
// also across lone CR ends.
TEST(TextFormParser, ReadsObjectHeadersAndNesting) {
  const std::string text =
      "\xEF\xBB\xBFINHERITED qrUser: TqrUserReport\n"
      "  object QRBand1: TQRBand [0]\n"
      "    inherited QRLabel5: TQRLabel [27]\n"
      "    END\n"
      "  end\n"
      "  object TDateTimeField\n"
      "  end\n"
      "  inline Frame1: TFrame1\r"
      "  end\r"
      "end";
  const TFormObject o = ParseTextForm(text);
  EXPECT_EQ(o.Kind, TFormObjectKind::Inherited);
  ASSERT_EQ(o.Children.size(), 3u);
  EXPECT_EQ(o.Children[0].Index, 0);
  EXPECT_EQ(o.Children[0].Children[0].Kind, TFormObjectKind::Inherited);
  EXPECT_EQ(o.Children[0].Children[0].Index, 27);
  EXPECT_EQ(o.Children[1].Name, "");
  EXPECT_EQ(o.Children[1].ClassName, "TDateTimeField");
  EXPECT_EQ(o.Children[2].Kind, TFormObjectKind::Inline);
  EXPECT_EQ(o.Children[2].Line, 8);  // LF lines, then lone CR lines
}

TEST(TextFormParser, RawBytesFollowTheFileEncoding) {
  // Older files keep ANSI bytes inside quotes; UTF-8 files keep UTF-8.
  EXPECT_EQ(Prop(ParseTextForm("object A: TA\n  C = 'Rela\xe7\xe3o'\nend\n"), "C").Str, u"Rela\u00e7\u00e3o");
  EXPECT_EQ(Prop(ParseTextForm("object A: TA\n  C = 'Rela\xc3\xa7\xc3\xa3o'\nend\n"), "C").Str,
            u"Rela\u00e7\u00e3o");
  // A lone "\x80" is not valid UTF-8, so it is read as an ANSI byte and gives the euro sign.
  EXPECT_EQ(Prop(ParseTextForm("object A: TA\n  C = '\x80'\nend\n"), "C").Str, u"\u20ac");
}

// Malformed text and the 1-based line at which the error must be reported.
struct BadText {
  const char* what;
  std::string text;
  int line;
};

class TextFormParserErrors : public ::testing::TestWithParam<BadText> {};

// The line must be right both in EParserError's Line field and in the text of its message.
TEST_P(TextFormParserErrors, FailWithTheLine) {
  const BadText& c = GetParam();
  try {
    ParseTextForm(c.text);
    FAIL() << c.what << ": no error";
  } catch (const EParserError& e) {
    EXPECT_EQ(e.Line, c.line) << c.what << ": " << e.what();
    EXPECT_NE(std::string(e.what()).find("Line " + std::to_string(c.line)), std::string::npos) << e.what();
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TextFormParserErrors,
    ::testing::Values(
        BadText{"unterminated string", "object A: TA\n  Caption = 'abc\n  Tag = 1\nend\n", 2},
        BadText{"missing end", "object A: TA\n  Tag = 1\n", 3},
        BadText{"missing =", "object A: TA\n  Tag 1\nend\n", 2}, BadText{"not an object", "Tag = 1\n", 1},
        BadText{"text after the root", "object A: TA\nend\nobject B: TB\nend\n", 3},
        BadText{"odd hex digits", "object A: TA\n  Data = {\n    0A1\n  }\nend\n", 3},
        BadText{"hex that is no hex", "object A: TA\n  Data = {ZZ}\nend\n", 2},
        BadText{"character code too big", "object A: TA\n  C = #70000\nend\n", 2},
        BadText{"hex character code", "object A: TA\n  C = #$2726\nend\n", 2},
        BadText{"property after child", "object A: TA\n  object B: TB\n  end\n  Tag = 1\nend\n", 4},
        BadText{"integer overflow", "object A: TA\n  Tag = 99999999999999999999\nend\n", 2},
        BadText{"dangling plus", "object A: TA\n  C = 'a' +\n  Tag = 1\nend\n", 3},
        BadText{"unclosed list", "object A: TA\n  L = (\n    'a'\n", 4},
        BadText{"unclosed set", "object A: TA\n  S = [a, b\nend\n", 3},
        BadText{"item without end", "object A: TA\n  P = <\n    item\n      N = 1\n    >\nend\n", 5},
        BadText{"binary form file", std::string("TPF0\x06TForm1", 11), 1},
        BadText{"bad number", "object A: TA\n  Tag = 12abc\nend\n", 2}));

// Five thousand open brackets, and five thousand objects each nested in the one before, must both
// end in EParserError; a crash would stop the whole test run.
TEST(TextFormParser, DeepNestingFailsWithoutCrashing) {
  std::string text = "object A: TA\n  L = ";
  text += std::string(5000, '(');
  EXPECT_THROW(ParseTextForm(text), EParserError);
  std::string objects;
  for (int i = 0; i < 5000; ++i) objects += "object A: TA\n";
  EXPECT_THROW(ParseTextForm(objects), EParserError);
}

// Short decimals take a quicker road than the general conversion; both must
// give the same double, bit for bit.
TEST(TextFormParser, DecimalsReadToTheNearestDouble) {
  // Long digit strings, negative zero, leading and trailing zeros, values with too many digits for
  // a double, and exponents. These test both the short path and the general one.
  const char* texts[] = {"0.1",
                         "370.416666666666700000",
                         "44.979166666666660000",
                         "-0.000000000000000000",
                         "2970.000000000000000000",
                         "1.",
                         "9007199254740992.5",
                         "9007199254740993.0",
                         "0.0000000000000000000001",
                         "0.30000000000000004",
                         "123456789012345678901.5",
                         "-1234.5678",
                         "1.5E-6",
                         "1e308",
                         "100.000",
                         "10.0500",
                         "-0.000100",
                         "00012.50",
                         "1234567890123456789.0"};
  for (const char* t : texts) {
    const TFormObject o = ParseTextForm(std::string("object A: TA\n  F = ") + t + "\nend\n");
    const TFormValue& v = Prop(o, "F");
    ASSERT_EQ(v.Kind, TValueKind::Float) << t;
    double expected = 0;
    const std::string_view sv(t);
    // from_chars gives the nearest double, used as the reference. memcmp compares bits, so -0.0
    // read as 0.0 would fail where == would not.
    std::from_chars(sv.data(), sv.data() + sv.size(), expected);
    EXPECT_EQ(std::memcmp(&v.Float, &expected, sizeof expected), 0) << t << ": " << v.Float;
  }
}

// Every int64 value must read exactly, including INT64_MIN, whose magnitude no positive int64
// holds, and one past either end must raise.
TEST(TextFormParser, IntegersReadExactlyOrFailOutOfRange) {
  const struct {
    const char* text;
    std::int64_t value;
  } cases[] = {{"0", 0},
               {"-0", 0},
               {"007", 7},
               {"123456789012345678", 123456789012345678},
               {"9223372036854775807", INT64_MAX},
               {"-9223372036854775808", INT64_MIN},
               {"-1234567890123456789", -1234567890123456789}};
  for (const auto& c : cases) {
    const TFormObject o = ParseTextForm(std::string("object A: TA\n  I = ") + c.text + "\nend\n");
    const TFormValue& v = Prop(o, "I");
    ASSERT_EQ(v.Kind, TValueKind::Integer) << c.text;
    EXPECT_EQ(v.Int, c.value) << c.text;
  }
  for (const char* t : {"9223372036854775808", "-9223372036854775809", "99999999999999999999"})
    EXPECT_THROW(ParseTextForm(std::string("object A: TA\n  I = ") + t + "\nend\n"), EParserError) << t;
}

}  // namespace
