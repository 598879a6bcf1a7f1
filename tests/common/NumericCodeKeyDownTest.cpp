/*
 * Table-driven tests of NumericCodeKeyDown, the key handler for a zero-padded numeric code in a
 * mask edit, here with width 6. Each case sets the text, caret and selection, sends one key, and
 * checks the resulting text, caret, selection, whether the key code passes on, and the modified
 * flag. Two further tests cover typing into an empty editor and a null edit.
 */
#include <gtest/gtest.h>

#include <string>

#include "common/Uutilidades.h"
#include "platform/ui/TMaskEdit.h"
#include "tests/ui/support/QtTestApp.h"

namespace {

// One row: the starting text, the caret and selection, the key with its shift state, and what must
// hold after the call.
struct KeyCase {
  const char* name;
  const char* before;
  int caret;
  int selection;  // characters selected from the caret
  WORD key;
  TShiftState shift;
  const char* after;
  int caretAfter;
  bool passes;    // key code unchanged on return
  bool modified;  // the edit's modified flag set
};

std::ostream& operator<<(std::ostream& out, const KeyCase& c) {
  return out << c.name;
}

class NumericCodeKeys : public testing::TestWithParam<KeyCase> {
 protected:
  void SetUp() override { QtTestApp(); }
};

TEST_P(NumericCodeKeys, EditsTextCaretAndKeyAsTheTableSays) {
  const KeyCase& c = GetParam();
  TMaskEdit edit;
  // The edit is read-only, so the changes checked come from the handler setting the text.
  edit.SetReadOnly(true);
  edit.SetText(AnsiString(c.before).ToUnicode());
  // Cleared so the flag reports only what the handler did.
  edit.SetModified(false);
  edit.SetSelStart(c.caret);
  edit.SetSelLength(c.selection);

  WORD key = c.key;
  NumericCodeKeyDown(&edit, key, c.shift, 6);

  EXPECT_EQ(AnsiString::FromUnicode(edit.Text()).ToUtf8(), c.after);
  EXPECT_EQ(edit.SelStart(), c.caretAfter);
  // The selection is collapsed by Home, Left, Right, End and any change to the text; otherwise it
  // is left as it was.
  EXPECT_EQ(edit.SelLength(),
            c.key == VK_HOME || c.key == VK_LEFT || c.key == VK_RIGHT || c.key == VK_END || c.modified
                ? 0
                : c.selection);
  // A swallowed key comes back as 0.
  EXPECT_EQ(key, c.passes ? c.key : 0);
  EXPECT_EQ(edit.Modified(), c.modified);
}

const TShiftState kNone{};
const TShiftState kShift{ssShift};

// Worked cases: "001234" with the caret at 3 and '9' drops one leading zero and inserts, giving
// "019234"; a selection of 2 from 1 in "123456" with '7' gives "17456", padded to "017456" with
// the caret at 3; Delete at 1 in "123" removes '2' and pads "13" to "000013", caret 2.
INSTANTIATE_TEST_SUITE_P(
    Width6, NumericCodeKeys,
    testing::Values(
        // Digits come in from the right while the code has a leading zero.
        KeyCase{"DigitAtEndShiftsLeft", "000123", 6, 0, '4', kNone, "001234", 6, false, true},
        KeyCase{"SecondDigit", "001234", 6, 0, '5', kNone, "012345", 6, false, true},
        KeyCase{"LastFreePlace", "012345", 6, 0, '6', kNone, "123456", 6, false, true},
        KeyCase{"FullCodeRefusesDigit", "123456", 6, 0, '7', kNone, "123456", 6, false, false},
        KeyCase{"DigitInsideDropsLeadingZero", "001234", 3, 0, '9', kNone, "019234", 3, false, true},
        KeyCase{"NumericPadDigit", "000123", 6, 0, VK_NUMPAD0 + 4, kNone, "001234", 6, false, true},
        KeyCase{"DigitWithShiftStillTypes", "000123", 6, 0, '4', kShift, "001234", 6, false, true},
        KeyCase{"DigitAtCaretZeroRefused", "000123", 0, 0, '4', kNone, "000123", 0, false, false},
        KeyCase{"EmptyEditTakesDigit", "", 0, 0, '5', kNone, "000005", 0, false, true},
        KeyCase{"ShortTextWithoutZeroRefused", "123", 3, 0, '4', kNone, "123", 3, false, false},
        KeyCase{"SelectionReplacedByDigit", "123456", 0, 6, '7', kNone, "000007", 6, false, true},
        KeyCase{"PartSelectionReplaced", "123456", 1, 2, '7', kNone, "017456", 3, false, true},
        // Backspace and Delete.
        KeyCase{"BackspaceAtEnd", "123456", 6, 0, VK_BACK, kNone, "012345", 6, false, true},
        KeyCase{"BackspaceAtStartDoesNothing", "123456", 0, 0, VK_BACK, kNone, "123456", 0, false, false},
        KeyCase{"BackspaceSelectionAtStartDoesNothing", "123456", 0, 3, VK_BACK, kNone, "123456", 0, false,
                false},
        KeyCase{"BackspaceSelectionKeepsCaret", "123456", 2, 2, VK_BACK, kNone, "001256", 2, false, true},
        KeyCase{"BackspaceOnEmptyDoesNothing", "", 0, 0, VK_BACK, kNone, "", 0, false, false},
        KeyCase{"DeleteAtStart", "123456", 0, 0, VK_DELETE, kNone, "023456", 1, false, true},
        KeyCase{"DeleteAtWidthDoesNothing", "123456", 6, 0, VK_DELETE, kNone, "123456", 6, false, false},
        // A short code: nothing after the caret to remove, the code is padded and the caret stays.
        KeyCase{"DeleteAtEndOfShortCode", "123", 3, 0, VK_DELETE, kNone, "000123", 3, false, true},
        KeyCase{"DeleteInsideShortCode", "123", 1, 0, VK_DELETE, kNone, "000013", 2, false, true},
        KeyCase{"DeleteAllSelected", "123456", 0, 6, VK_DELETE, kNone, "000000", 6, false, true},
        // Navigation.
        KeyCase{"HomeMovesAndIsSwallowed", "123456", 4, 0, VK_HOME, kNone, "123456", 0, false, false},
        KeyCase{"ShiftHomePasses", "123456", 4, 0, VK_HOME, kShift, "123456", 4, true, false},
        KeyCase{"EndMovesAndPasses", "123456", 2, 0, VK_END, kNone, "123456", 6, true, false},
        KeyCase{"ShiftEndPassesUnmoved", "123456", 2, 0, VK_END, kShift, "123456", 2, true, false},
        KeyCase{"LeftMoves", "123456", 3, 0, VK_LEFT, kNone, "123456", 2, false, false},
        KeyCase{"LeftAtStartStays", "123456", 0, 0, VK_LEFT, kNone, "123456", 0, false, false},
        KeyCase{"RightMoves", "123456", 3, 0, VK_RIGHT, kNone, "123456", 4, false, false},
        KeyCase{"RightAtEndStays", "123456", 6, 0, VK_RIGHT, kNone, "123456", 6, false, false},
        KeyCase{"ShiftRightPasses", "123456", 3, 0, VK_RIGHT, kShift, "123456", 3, true, false},
        // Keys that pass or are swallowed without effect.
        KeyCase{"EnterPasses", "000123", 6, 0, VK_RETURN, kNone, "000123", 6, true, false},
        KeyCase{"EscPasses", "000123", 6, 0, VK_ESCAPE, kNone, "000123", 6, true, false},
        KeyCase{"ShiftKeyPasses", "000123", 6, 0, VK_SHIFT, kShift, "000123", 6, true, false},
        KeyCase{"UpSwallowed", "000123", 6, 0, VK_UP, kNone, "000123", 6, false, false},
        KeyCase{"DownSwallowed", "000123", 6, 0, VK_DOWN, kNone, "000123", 6, false, false},
        KeyCase{"InsertSwallowed", "000123", 6, 0, VK_INSERT, kNone, "000123", 6, false, false},
        KeyCase{"LetterSwallowed", "000123", 6, 0, 'A', kNone, "000123", 6, false, false},
        KeyCase{"PadPointSwallowed", "000123", 6, 0, VK_DECIMAL, kNone, "000123", 6, false, false},
        KeyCase{"FunctionKeySwallowed", "000123", 6, 0, VK_F1, kNone, "000123", 6, false, false}),
    [](const testing::TestParamInfo<KeyCase>& info) { return std::string(info.param.name); });

// The empty editor takes one digit with the caret at 0, then refuses digits
// until the caret moves; End lets the code grow again.
TEST(NumericCodeKeyDown, EmptyEditorNeedsCaretMoveAfterFirstDigit) {
  // The first digit gives "000005" with the caret left at 0, so the next digit is refused like
  // DigitAtCaretZeroRefused; End moves the caret to 6, after which digits shift in from the right
  // again.
  QtTestApp();
  TMaskEdit edit;
  edit.SetReadOnly(true);
  WORD key = '5';
  NumericCodeKeyDown(&edit, key, {}, 6);
  key = '6';
  NumericCodeKeyDown(&edit, key, {}, 6);
  EXPECT_EQ(edit.Text(), u"000005");
  key = VK_END;
  NumericCodeKeyDown(&edit, key, {}, 6);
  key = '6';
  NumericCodeKeyDown(&edit, key, {}, 6);
  EXPECT_EQ(edit.Text(), u"000056");
  EXPECT_EQ(edit.SelStart(), 6);
}

// With a null edit the key is returned unchanged, and no application is needed.
TEST(NumericCodeKeyDown, NoEditDoesNothing) {
  WORD key = '5';
  NumericCodeKeyDown(nullptr, key, {}, 6);
  EXPECT_EQ(key, '5');
}

}  // namespace
