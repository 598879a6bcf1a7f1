/*
 * Tests TCuentaContable, a ledger code of fixed length (10 here) typed through CodeKeyDown. A
 * point key marks where Enter fills in zeros so the code reaches its full length. Type replays a
 * key sequence into a fresh, empty editor and records what each key became. A key table then
 * checks single keys on a prefilled edit, comparing text, code, caret and whether the key passed
 * on.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/Cuentacontable.h"
#include "platform/ui/TMaskEdit.h"
#include "tests/ui/support/QtTestApp.h"

namespace {

// Types `keys` into an empty editor of length 10, as the filter dialog does.
struct Typed {
  // Final text of the editor, caret position, and each key as CodeKeyDown left it (0 when
  // swallowed).
  std::string text;
  int caret;
  std::vector<WORD> keysAfter;
};

// Each call builds its own edit and code, so no point or text carries over between cases.
Typed Type(const std::vector<WORD>& keys) {
  TMaskEdit edit;
  edit.SetReadOnly(true);
  TCuentaContable code(10);
  Typed result;
  for (WORD k : keys) {
    WORD key = k;
    code.CodeKeyDown(&edit, key, {});
    result.keysAfter.push_back(key);
  }
  result.text = AnsiString::FromUnicode(edit.Text()).ToUtf8();
  result.caret = edit.SelStart();
  return result;
}

struct ShorthandCase {
  const char* name;
  std::vector<WORD> keys;
  const char* expected;
};

std::ostream& operator<<(std::ostream& out, const ShorthandCase& c) {
  return out << c.name;
}

class PointShorthand : public testing::TestWithParam<ShorthandCase> {
 protected:
  void SetUp() override { QtTestApp(); }
};

TEST_P(PointShorthand, EnterFillsTheCodeWithZerosAtThePoint) {
  const ShorthandCase& c = GetParam();
  const Typed typed = Type(c.keys);
  EXPECT_EQ(typed.text, c.expected);
  EXPECT_EQ(typed.caret, static_cast<int>(std::string(c.expected).size()));
  EXPECT_EQ(typed.keysAfter.back(), VK_RETURN);  // Enter passes on
}

// "43.5" traces as follows: the point sits after two digits, and Enter inserts zeros there until
// the length is 10, giving 43 + 0000000 + 5. "572.12" gives 572 + 00000 + 12. Zeros typed after
// the point count like any digit, so "43.005" ends equal to "43.5". A second point replaces the
// first, and a point left past the end by Backspace pads "4" on the right to "4000000000".
INSTANTIATE_TEST_SUITE_P(
    Length10, PointShorthand,
    testing::Values(
        ShorthandCase{"PointThenDigit", {'4', '3', VK_OEM_PERIOD, '5', VK_RETURN}, "4300000005"},
        ShorthandCase{"PadPoint", {'4', '3', VK_DECIMAL, '5', VK_RETURN}, "4300000005"},
        ShorthandCase{"NoPointPadsOnTheRight", {'4', '3', VK_RETURN}, "4300000000"},
        ShorthandCase{"TwoAfterThePoint", {'5', '7', '2', VK_OEM_PERIOD, '1', '2', VK_RETURN}, "5720000012"},
        ShorthandCase{"ZerosAfterPointCountForNothing",
                      {'4', '3', VK_OEM_PERIOD, '0', '0', '5', VK_RETURN},
                      "4300000005"},
        ShorthandCase{"PointAtStart", {VK_OEM_PERIOD, '5', VK_RETURN}, "0000000005"},
        ShorthandCase{
            "PointPressedAgainMoves", {'4', VK_OEM_PERIOD, '3', VK_OEM_PERIOD, '5', VK_RETURN}, "4300000005"},
        ShorthandCase{
            "EnterTwiceSameAsOnce", {'4', '3', VK_OEM_PERIOD, '5', VK_RETURN, VK_RETURN}, "4300000005"},
        ShorthandCase{"FullCodeWithoutPointUnchanged",
                      {'1', '2', '3', '4', '5', '6', '7', '8', '9', '0', VK_RETURN},
                      "1234567890"},
        ShorthandCase{"EleventhDigitRefused",
                      {'1', '2', '3', '4', '5', '6', '7', '8', '9', '0', '1', VK_RETURN},
                      "1234567890"},
        ShorthandCase{"PadDigits",
                      {VK_NUMPAD0 + 4, VK_NUMPAD0 + 3, VK_DECIMAL, VK_NUMPAD0 + 5, VK_RETURN},
                      "4300000005"},
        // A point left behind the end of the code by Backspace still fills the code to its length.
        ShorthandCase{"PointBehindEndAfterBackspace",
                      {'4', '3', '2', VK_OEM_PERIOD, VK_BACK, VK_BACK, VK_RETURN},
                      "4000000000"}),
    [](const testing::TestParamInfo<ShorthandCase>& info) { return std::string(info.param.name); });

// Same shape as the bank-account key table: starting text, caret, selection, key and shift,
// expected text and caret, and whether the key passes on.
struct KeyCase {
  const char* name;
  const char* before;
  int caret;
  int selection;
  WORD key;
  TShiftState shift;
  const char* after;
  int caretAfter;
  bool passes;
};

std::ostream& operator<<(std::ostream& out, const KeyCase& c) {
  return out << c.name;
}

// QtTestApp is created before each case because the test builds a TMaskEdit.
class LedgerAccountKeys : public testing::TestWithParam<KeyCase> {
 protected:
  void SetUp() override { QtTestApp(); }
};

TEST_P(LedgerAccountKeys, EditTheCodeAsTheTableSays) {
  const KeyCase& c = GetParam();
  TMaskEdit edit;
  edit.SetReadOnly(true);
  edit.SetText(AnsiString(c.before).ToUnicode());
  edit.SetSelStart(c.caret);
  edit.SetSelLength(c.selection);
  TCuentaContable code(10);
  // Code and edit start from the same text; both must show the same result after the key.
  code.SetCode(c.before);

  WORD key = c.key;
  code.CodeKeyDown(&edit, key, c.shift);

  EXPECT_EQ(AnsiString::FromUnicode(edit.Text()).ToUtf8(), c.after);
  EXPECT_EQ(code.Code().ToUtf8(), c.after);
  EXPECT_EQ(edit.SelStart(), c.caretAfter);
  EXPECT_EQ(key, c.passes ? c.key : 0);
}

const TShiftState kNone{};
const TShiftState kShift{ssShift};

// DigitReplacesSelection traces as follows: caret 1 with selection 2 removes "30" from "4300" and
// inserts '9', giving "490" with the caret at 2. The point is swallowed without touching the text,
// Left moves the caret but is swallowed, and Shift+Left passes with the caret unchanged.
INSTANTIATE_TEST_SUITE_P(
    Keys, LedgerAccountKeys,
    testing::Values(KeyCase{"DigitInserted", "4300", 2, 0, '7', kNone, "43700", 3, false},
                    KeyCase{"DigitReplacesSelection", "4300", 1, 2, '9', kNone, "490", 2, false},
                    KeyCase{"BackspaceAtStartDoesNothing", "4300", 0, 0, VK_BACK, kNone, "4300", 0, false},
                    KeyCase{"BackspaceBeforeCaret", "4300", 2, 0, VK_BACK, kNone, "400", 1, false},
                    KeyCase{"DeleteAtLengthDoesNothing", "1234567890", 10, 0, VK_DELETE, kNone, "1234567890",
                            10, false},
                    KeyCase{"DeleteAtCaret", "4300", 0, 0, VK_DELETE, kNone, "300", 0, false},
                    KeyCase{"CommaSwallowed", "4300", 2, 0, VK_OEM_COMMA, kNone, "4300", 2, false},
                    KeyCase{"LetterSwallowed", "4300", 2, 0, 'K', kNone, "4300", 2, false},
                    KeyCase{"PointKeepsTextAndCaret", "4300", 2, 0, VK_OEM_PERIOD, kNone, "4300", 2, false},
                    KeyCase{"EndPasses", "4300", 0, 0, VK_END, kNone, "4300", 4, true},
                    KeyCase{"ShiftLeftPasses", "4300", 2, 0, VK_LEFT, kShift, "4300", 2, true},
                    KeyCase{"LeftMoves", "4300", 2, 0, VK_LEFT, kNone, "4300", 1, false},
                    KeyCase{"EscPasses", "4300", 2, 0, VK_ESCAPE, kNone, "4300", 2, true}),
    [](const testing::TestParamInfo<KeyCase>& info) { return std::string(info.param.name); });

// Typing '4' then the point records DotPos 1, the position after the first character. Clear resets
// it to -1. A code set afterwards without a point is expanded by zeros on the right and counts as
// complete.
TEST(TCuentaContable, ClearForgetsThePoint) {
  QtTestApp();
  TMaskEdit edit;
  TCuentaContable code(10);
  WORD key = '4';
  code.CodeKeyDown(&edit, key, {});
  key = VK_OEM_PERIOD;
  code.CodeKeyDown(&edit, key, {});
  EXPECT_EQ(code.DotPos(), 1);
  code.Clear();
  EXPECT_EQ(code.DotPos(), -1);
  code.SetCode("43");
  EXPECT_EQ(code.ExpandCode().ToUtf8(), "4300000000");
  EXPECT_TRUE(code.Complete());
}

}  // namespace
