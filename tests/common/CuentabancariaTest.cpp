/*
 * Tests TCuentaBancariaOLD. It splits a 20-character account code into bank (4), branch (4), check
 * digits (2) and number (10), computes the check digits and pads the number. It also edits the
 * code key by key in a TMaskEdit through AccountKeyDown. The key tables start the edit and the
 * account from the same text and send one key. They then compare the edit text, the account, the
 * caret, and whether the key came back unchanged (passed on) or as 0 (swallowed). The Enter tests
 * script a Yes or No answer through TScriptedServices and check the one warning box that is shown.
 */
#include <gtest/gtest.h>

#include <string>

#include "common/Cuentabancaria.h"
#include "platform/ui/TMaskEdit.h"
#include "platform/ui/TScriptedServices.h"
#include "tests/ui/support/QtTestApp.h"

namespace {

// Converting to std::string lets EXPECT_EQ compare with plain literals and print readable values
// on failure.
std::string Utf8(const AnsiString& text) {
  return text.ToUtf8();
}

TEST(TCuentaBancariaOLD, SplitsTheCodeIntoItsParts) {
  TCuentaBancariaOLD account;
  // Twenty characters fill every part, so the account counts as complete.
  account.SetAccount("12345678061234567890");
  EXPECT_EQ(Utf8(account.Bank()), "1234");
  EXPECT_EQ(Utf8(account.Branch()), "5678");
  EXPECT_EQ(Utf8(account.CheckDigits()), "06");
  EXPECT_EQ(Utf8(account.Number()), "1234567890");
  EXPECT_TRUE(account.Complete());

  // A short text is cut where it ends: "123456" gives a full bank "1234", a partial branch "56"
  // and empty check digits.
  account.SetAccount("123456");
  EXPECT_EQ(Utf8(account.Bank()), "1234");
  EXPECT_EQ(Utf8(account.Branch()), "56");
  EXPECT_EQ(Utf8(account.CheckDigits()), "");
  EXPECT_FALSE(account.Complete());

  // A longer text keeps only its first 20 characters in the parts and is not complete.
  account.SetAccount("1234567806123456789012");
  // GetAccount joins the parts and so holds only 20 characters, while Text keeps the input exactly
  // as it was set.
  EXPECT_EQ(Utf8(account.GetAccount()), "12345678061234567890");
  EXPECT_EQ(Utf8(account.Text()), "1234567806123456789012");
  EXPECT_FALSE(account.Complete());

  account.Clear();
  // Clear leaves an account of length 0, the same state as a freshly built one.
  EXPECT_EQ(account.GetAccountLength(), 0);
}

// One check-digit case: the raw text passed to SetAccount and the two characters
// ComputeCheckDigits must return.
struct CheckCase {
  const char* account;
  const char* digits;
};

class CheckDigits : public testing::TestWithParam<CheckCase> {};

TEST_P(CheckDigits, FollowTheCccRule) {
  TCuentaBancariaOLD account;
  account.SetAccount(GetParam().account);
  EXPECT_EQ(Utf8(account.ComputeCheckDigits()), GetParam().digits);
}

// The last two cases show partial input: an empty text gives two spaces. Bank plus branch alone
// ("12345678") gives a first digit but leaves the second as a space until a number exists.
INSTANTIATE_TEST_SUITE_P(
    Ccc, CheckDigits,
    testing::Values(CheckCase{"12345678061234567890", "06"},  // sums 231 (11 counts as 0) and 280
                    CheckCase{"00000002000000000000", "10"},  // sum 12: 10 counts as 1
                    CheckCase{"00000000000000000000", "00"}, CheckCase{"20852066623456789011", "62"},
                    CheckCase{"", "  "}, CheckCase{"12345678", "0 "}));  // no number yet

// The number is left-padded to ten with zeros: "12345678061234" has number "1234", which becomes
// "0000001234". With nine characters or fewer the text comes back unchanged.
TEST(TCuentaBancariaOLD, CompleteNumberPadsOnlyOnceTheFirstTenAreThere) {
  TCuentaBancariaOLD account;
  account.SetAccount("1234567806");
  EXPECT_EQ(Utf8(account.CompleteNumber()), "12345678060000000000");
  account.SetAccount("12345678061234");
  EXPECT_EQ(Utf8(account.CompleteNumber()), "12345678060000001234");
  account.SetAccount("123456780");
  EXPECT_EQ(Utf8(account.CompleteNumber()), "123456780");
}

// One key case: the starting text, caret and selection length put on the edit, the key and shift,
// and the text and caret expected afterwards. passes is true when the handler must leave the key
// as given rather than zero it.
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

// Printing only the name keeps gtest failure output short; the name also becomes the test suffix
// through the lambda at the end of the instantiation.
std::ostream& operator<<(std::ostream& out, const KeyCase& c) {
  return out << c.name;
}

class BankAccountKeys : public testing::TestWithParam<KeyCase> {
 protected:
  // QtTestApp runs before each case because TMaskEdit is a widget and needs the application
  // object.
  void SetUp() override { QtTestApp(); }
};

TEST_P(BankAccountKeys, EditTheAccountAsTheTableSays) {
  const KeyCase& c = GetParam();
  // TScriptedServices records every message box, so the last check can prove no key in this table
  // asks anything.
  TScriptedServices services;
  TMaskEdit edit;
  edit.SetReadOnly(true);
  // The edit is read-only, yet the expected text changes, so AccountKeyDown writes the text into
  // the edit itself.
  edit.SetText(AnsiString(c.before).ToUnicode());
  edit.SetSelStart(c.caret);
  edit.SetSelLength(c.selection);
  TCuentaBancariaOLD account;
  // The account gets the same starting text as the edit; after the key both must hold the same
  // result.
  account.SetAccount(c.before);

  // AccountKeyDown takes the key by reference and sets it to 0 when it consumes it, so a copy is
  // passed and compared afterwards.
  WORD key = c.key;
  account.AccountKeyDown(&edit, key, c.shift);

  EXPECT_EQ(Utf8(AnsiString::FromUnicode(edit.Text())), c.after);
  EXPECT_EQ(Utf8(account.GetAccount()), c.after);
  EXPECT_EQ(edit.SelStart(), c.caretAfter);
  // A passed key keeps its value for the edit's own handling; a swallowed key must come back as 0.
  EXPECT_EQ(key, c.passes ? c.key : 0);
  EXPECT_TRUE(services.MessageBoxes.empty());
}

// kNone is an empty shift set. kShift is used where Shift changes a navigation key from swallowed
// to passed on.
const TShiftState kNone{};
const TShiftState kShift{ssShift};

// DigitReplacesSelection traces as follows: caret 10 with selection 4 removes "1234", then '0'
// goes in its place. That gives "1234567806" + "0" + "567890" with the caret at 11. Home moves the
// caret to 0 and is swallowed, End passes but the caret is still moved to the end, and Enter moves
// the caret to the end and passes.
INSTANTIATE_TEST_SUITE_P(
    Keys, BankAccountKeys,
    testing::Values(KeyCase{"DigitAtCaret", "1234", 2, 0, '9', kNone, "12934", 3, false},
                    KeyCase{"DigitAtEnd", "1234", 4, 0, '5', kNone, "12345", 5, false},
                    KeyCase{"PadDigit", "1234", 4, 0, VK_NUMPAD0 + 7, kNone, "12347", 5, false},
                    KeyCase{"DigitOnFullRefused", "12345678061234567890", 20, 0, '1', kNone,
                            "12345678061234567890", 20, false},
                    KeyCase{"DigitReplacesSelection", "12345678061234567890", 10, 4, '0', kNone,
                            "1234567806"
                            "0567890",
                            11, false},
                    KeyCase{"BackspaceRemovesBeforeCaret", "12345", 3, 0, VK_BACK, kNone, "1245", 2, false},
                    KeyCase{"BackspaceRemovesSelection", "12345", 1, 3, VK_BACK, kNone, "15", 1, false},
                    KeyCase{"BackspaceAtStartDoesNothing", "12345", 0, 0, VK_BACK, kNone, "12345", 0, false},
                    KeyCase{"BackspaceSelectionAtStart", "12345", 0, 2, VK_BACK, kNone, "345", 0, false},
                    KeyCase{"DeleteAtCaret", "12345", 1, 0, VK_DELETE, kNone, "1345", 1, false},
                    KeyCase{"DeleteSelection", "12345", 1, 2, VK_DELETE, kNone, "145", 1, false},
                    KeyCase{"DeleteAtTwentyDoesNothing", "12345678061234567890", 20, 0, VK_DELETE, kNone,
                            "12345678061234567890", 20, false},
                    KeyCase{"HomeSwallowed", "12345", 3, 0, VK_HOME, kNone, "12345", 0, false},
                    KeyCase{"ShiftHomePasses", "12345", 3, 0, VK_HOME, kShift, "12345", 3, true},
                    KeyCase{"EndPasses", "12345", 1, 0, VK_END, kNone, "12345", 5, true},
                    KeyCase{"LeftStopsAtStart", "12345", 0, 0, VK_LEFT, kNone, "12345", 0, false},
                    KeyCase{"RightStopsAtEnd", "12345", 5, 0, VK_RIGHT, kNone, "12345", 5, false},
                    KeyCase{"RightMoves", "12345", 2, 0, VK_RIGHT, kNone, "12345", 3, false},
                    KeyCase{"EscPasses", "12345", 2, 0, VK_ESCAPE, kNone, "12345", 2, true},
                    KeyCase{"LetterSwallowed", "12345", 2, 0, 'X', kNone, "12345", 2, false},
                    KeyCase{"PointSwallowed", "12345", 2, 0, VK_OEM_PERIOD, kNone, "12345", 2, false},
                    // Enter with fewer than ten characters completes nothing and asks nothing.
                    KeyCase{"EnterShortPasses", "123456789", 3, 0, VK_RETURN, kNone, "123456789", 9, true},
                    KeyCase{"EnterRightDigitsNoQuestion", "12345678061234567890", 3, 0, VK_RETURN, kNone,
                            "12345678061234567890", 20, true}),
    [](const testing::TestParamInfo<KeyCase>& info) { return std::string(info.param.name); });

// Starting from an empty edit, each of the 21 digits is swallowed. The first 20 fill the code, the
// 21st leaves it unchanged, and the edit ends up marked as modified.
TEST(TCuentaBancariaOLD, TwentyDigitsTypedFillTheAccountAndATwentyFirstIsRefused) {
  QtTestApp();
  TMaskEdit edit;
  edit.SetReadOnly(true);
  TCuentaBancariaOLD account;
  const std::string digits = "123456780612345678901";
  for (char d : digits) {
    WORD key = static_cast<WORD>(d);
    account.AccountKeyDown(&edit, key, {});
    EXPECT_EQ(key, 0);
  }
  EXPECT_EQ(edit.Text(), u"12345678061234567890");
  EXPECT_TRUE(edit.Modified());
}

// One Enter case: the starting text, the scripted answer to the check-digit question, and the text
// expected afterwards.
struct EnterCase {
  const char* name;
  const char* before;
  int answer;  // mrNone: no question expected
  const char* after;
};

std::ostream& operator<<(std::ostream& out, const EnterCase& c) {
  return out << c.name;
}

class BankAccountEnter : public testing::TestWithParam<EnterCase> {
 protected:
  void SetUp() override { QtTestApp(); }
};

TEST_P(BankAccountEnter, CompletesChecksAndAsks) {
  const EnterCase& c = GetParam();
  TScriptedServices services;
  // An answer is only scripted when a question is expected; otherwise any box shown would be
  // recorded and fail the emptiness check.
  if (c.answer != mrNone) services.AnswerMessageBox(c.answer);
  TMaskEdit edit;
  edit.SetReadOnly(true);
  edit.SetText(AnsiString(c.before).ToUnicode());
  edit.SetModified(false);
  TCuentaBancariaOLD account;
  account.SetAccount(c.before);

  WORD key = VK_RETURN;
  account.AccountKeyDown(&edit, key, {});

  // Enter is passed on in every case of this table, whatever the answer.
  EXPECT_EQ(key, VK_RETURN);
  EXPECT_EQ(Utf8(AnsiString::FromUnicode(edit.Text())), c.after);
  // After Enter the caret always sits at the end of the resulting text.
  EXPECT_EQ(edit.SelStart(), static_cast<int>(std::string(c.after).size()));
  if (c.answer == mrNone) {
    EXPECT_TRUE(services.MessageBoxes.empty());
    return;
  }
  // Exactly one box is expected: the Yes/No warning about wrong check digits, with Yes as the
  // default button.
  ASSERT_EQ(services.MessageBoxes.size(), 1u);
  const TMessageBoxRequest& box = services.MessageBoxes[0];
  EXPECT_EQ(box.Text, u"D\u00edgito de control no correcto.\n\n\u00bfCorregir?\n\n");
  EXPECT_EQ(box.Caption, u"Aviso");
  EXPECT_EQ(box.Buttons, (std::vector<int>{mrYes, mrNo}));
  EXPECT_EQ(box.Icon, TMsgIcon::Warning);
  EXPECT_EQ(box.DefaultButton, mrYes);
}

// "1234567806" is first completed to "12345678060000000000", whose digits "06" are then wrong. Yes
// replaces them with "00". "0000000000" completes to twenty zeros, whose digits "00" are right, so
// no question is asked.
INSTANTIATE_TEST_SUITE_P(
    Enter, BankAccountEnter,
    testing::Values(
        EnterCase{"WrongDigitsCorrectedOnYes", "12345678071234567890", mrYes, "12345678061234567890"},
        EnterCase{"WrongDigitsKeptOnNo", "12345678071234567890", mrNo, "12345678071234567890"},
        // Ten characters: the number becomes ten zeros and is checked at once.
        EnterCase{"TenCharactersCompletedThenChecked", "1234567806", mrYes, "12345678000000000000"},
        EnterCase{"ShortNumberPaddedThenAsked", "12345678061234", mrNo, "12345678060000001234"},
        EnterCase{"CompletedRightDigits", "0000000000", mrNone, "00000000000000000000"}),
    [](const testing::TestParamInfo<EnterCase>& info) { return std::string(info.param.name); });

// AccountKeyDown ignores a control that is not a TMaskEdit: the key comes back unchanged and the
// account stays empty.
TEST(TCuentaBancariaOLD, KeysOfAnotherControlAreLeftAlone) {
  QtTestApp();
  QWidget notAnEdit;
  TCuentaBancariaOLD account;
  WORD key = '5';
  account.AccountKeyDown(&notAnEdit, key, {});
  EXPECT_EQ(key, '5');
  EXPECT_EQ(account.GetAccountLength(), 0);
}

}  // namespace
