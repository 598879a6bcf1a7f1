/*
 * Tests the edit, combo, button and dialog-form classes built on Qt widgets. Covered are the
 * translation of edit masks and the text with or without literals, caret and selection counting,
 * key handling and the mapping between virtual keys and Qt keys, tab order and focus, finding
 * components by name, modal results, enter and exit events, and Qt file filters. Tests that need
 * real focus first show the form active.
 */
#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QLabel>
#include <vector>

#include "platform/rtl/AnsiString.h"
#include "platform/ui/Keys.h"
#include "platform/ui/TBitBtn.h"
#include "platform/ui/TComboBox.h"
#include "platform/ui/TDialogForm.h"
#include "platform/ui/TMaskEdit.h"
#include "platform/ui/TQtServices.h"
#include "tests/ui/support/QtTestApp.h"

namespace {

class Controls : public testing::Test {
 protected:
  void SetUp() override { QtTestApp(); }
};

// One row of the mask table. The mask's second field, 0 or 1, decides whether Text() keeps the
// literals, as the two date rows show.
struct MaskCase {
  const char* mask;
  const char* typed;  // set as the text
  const char* text;   // Text(): as the mask keeps it
  const char* shown;  // EditText(): literals and blanks included
};

class MaskEdits : public Controls, public testing::WithParamInterface<MaskCase> {};

TEST_P(MaskEdits, GiveTheTextAsTheMaskKeepsIt) {
  const MaskCase& c = GetParam();
  TMaskEdit edit;
  // The mask is set before the text, so the text is read through it.
  edit.SetEditMask(AnsiString(c.mask).ToUnicode());
  edit.SetText(AnsiString(c.typed).ToUnicode());
  EXPECT_EQ(AnsiString::FromUnicode(edit.Text()).ToUtf8(), c.text);
  EXPECT_EQ(AnsiString::FromUnicode(edit.EditText()).ToUtf8(), c.shown);
}

// With "!99/99/0000;0;_", 01022024 shows as 01/02/2024 but Text() drops the slashes, while the
// same mask with 1 keeps them. "999999;0; " pads 1234 with two blanks in EditText only, and the >
// of ">LL-000" turns ab into AB.
INSTANTIATE_TEST_SUITE_P(Masks, MaskEdits,
                         testing::Values(MaskCase{"", "free text", "free text", "free text"},
                                         MaskCase{"999999;0; ", "1234", "1234", "1234  "},
                                         MaskCase{"999999;0; ", "123456", "123456", "123456"},
                                         MaskCase{"!99/99/0000;0;_", "01022024", "01022024", "01/02/2024"},
                                         MaskCase{"!99/99/0000;1;_", "01022024", "01/02/2024", "01/02/2024"},
                                         MaskCase{"!99/99/0000;0;_", "", "", "__/__/____"},
                                         MaskCase{">LL-000;1;_", "ab123", "AB-123", "AB-123"},
                                         // Characters special to Qt but literal here stay literal.
                                         MaskCase{"N-00;1;_", "12", "N-12", "N-12"}));

TEST(ParseEditMask, TranslatesTheMaskCharacters) {
  // Each 9 becomes 0 and each 0 becomes 9, the leading ! is dropped, and the last field (a blank
  // or _) becomes the text after Qt's ;. A mask without fields gets ;_ and keeps its literals.
  EXPECT_EQ(ParseEditMask(u"999999;0; ").QtMask, QStringLiteral("000000; "));
  EXPECT_EQ(ParseEditMask(u"!99/99/0000;1;_").QtMask, QStringLiteral("00/00/9999;_"));
  EXPECT_FALSE(ParseEditMask(u"99;0;_").KeepLiterals);
  EXPECT_TRUE(ParseEditMask(u"99").KeepLiterals);
  // L, l, A, a, C and c become A, a, N, n, X and x, and # stays as it is.
  EXPECT_EQ(ParseEditMask(u"LlAaCc#").QtMask, QStringLiteral("AaNnXx#;_"));
  // An escaped 9 and the _ are literals; the 0 is not.
  EXPECT_EQ(ParseEditMask(u"\\9_0").Literal, (std::vector<bool>{true, true, false}));
  EXPECT_TRUE(ParseEditMask(u"").QtMask.isEmpty());
  EXPECT_TRUE(ParseEditMask(u";0;_").QtMask.isEmpty());
}

TEST_F(Controls, EditCountsCaretAndSelectionInCharacters) {
  TMaskEdit edit;
  edit.SetText(u"123456");
  edit.SetSelStart(2);
  edit.SetSelLength(3);
  EXPECT_EQ(edit.SelStart(), 2);
  EXPECT_EQ(edit.SelLength(), 3);
  // Positions clamp to 0 through the length: 99 on six characters gives 6 with no selection, and
  // -1 gives 0.
  edit.SetSelStart(99);
  EXPECT_EQ(edit.SelStart(), 6);
  EXPECT_EQ(edit.SelLength(), 0);
  edit.SetSelStart(-1);
  EXPECT_EQ(edit.SelStart(), 0);
  // The maximum length limits typing, not the text the program sets.
  edit.SetMaxLength(4);
  EXPECT_EQ(edit.Text(), u"123456");
  edit.SetText(u"1234567");
  EXPECT_EQ(edit.Text(), u"1234567");
  EXPECT_EQ(edit.MaxLength(), 4);
  edit.SetModified(true);
  edit.SetText(u"x");
  EXPECT_FALSE(edit.Modified());  // setting the text resets the flag, as the platform does
}

TEST_F(Controls, KeyDownSwallowsOrPassesTheKey) {
  TMaskEdit edit;
  edit.SetText(u"abc");
  edit.SetSelStart(3);
  std::vector<WORD> seen;
  // The handler gets the key by reference; setting it to 0 keeps the edit from acting on it.
  edit.Events.OnKeyDown = [&](QObject* sender, WORD& key, TShiftState shift) {
    EXPECT_EQ(sender, &edit);
    seen.push_back(key);
    if (key == VK_HOME && !shift.Contains(ssShift)) key = 0;  // swallowed: the caret stays
  };
  SendKey(&edit, VK_HOME);
  EXPECT_EQ(edit.SelStart(), 3);
  SendKey(&edit, VK_LEFT);  // passed on: the edit moves its caret
  EXPECT_EQ(edit.SelStart(), 2);
  // Keypad keys reach the handler with their keypad codes, not as the digit or the period.
  SendKey(&edit, VK_NUMPAD0 + 5);
  SendKey(&edit, VK_DECIMAL);
  EXPECT_EQ(seen, (std::vector<WORD>{VK_HOME, VK_LEFT, VK_NUMPAD0 + 5, VK_DECIMAL}));
}

struct KeyMapCase {
  WORD vk;
};

class KeyCodes : public Controls, public testing::WithParamInterface<WORD> {};

TEST_P(KeyCodes, RoundTripThroughQtKeys) {
  const WORD vk = GetParam();
  bool keypad = false;
  // QtKeyOf also reports whether the key lies on the keypad, and the event carries KeypadModifier,
  // so the way back can tell VK_NUMPAD0 from '0' and VK_DECIMAL from VK_OEM_PERIOD.
  const int qtKey = QtKeyOf(vk, &keypad);
  ASSERT_NE(qtKey, 0);
  QKeyEvent event(QEvent::KeyPress, qtKey, keypad ? Qt::KeypadModifier : Qt::NoModifier);
  EXPECT_EQ(VirtualKeyOf(event), vk);
}

INSTANTIATE_TEST_SUITE_P(Keys, KeyCodes,
                         testing::Values(VK_BACK, VK_RETURN, VK_ESCAPE, VK_END, VK_HOME, VK_LEFT, VK_RIGHT,
                                         VK_UP, VK_DOWN, VK_DELETE, VK_INSERT, WORD('0'), WORD('9'),
                                         WORD('A'), WORD('Z'), WORD(VK_NUMPAD0), WORD(VK_NUMPAD9), VK_DECIMAL,
                                         VK_OEM_PERIOD, VK_OEM_COMMA, WORD(VK_F1), WORD(VK_F12)));

TEST_F(Controls, ShiftStateFollowsTheModifiers) {
  QKeyEvent event(QEvent::KeyPress, Qt::Key_Home, Qt::ShiftModifier | Qt::ControlModifier);
  const TShiftState shift = ShiftStateOf(event);
  EXPECT_TRUE(shift.Contains(ssShift));
  EXPECT_TRUE(shift.Contains(ssCtrl));
  EXPECT_FALSE(shift.Contains(ssAlt));
}

// A form with three edits and two buttons; the edits are given their tab
// order after the buttons were made, as a form built from code does.
struct TabForm {
  TDialogForm form;
  TMaskEdit* a = nullptr;
  TMaskEdit* b = nullptr;
  TMaskEdit* c = nullptr;
  TBitBtn* ok = nullptr;
  TBitBtn* cancel = nullptr;
  QLabel* label = nullptr;
  // The buttons and the label are made before the edits, so the order of creation differs from the
  // tab order set below.
  TabForm() {
    ok = new TBitBtn(&form);
    ok->setObjectName("BBAceptar");
    cancel = new TBitBtn(&form);
    cancel->setObjectName("BBCancelar");
    cancel->SetModalResult(mrCancel);
    label = new QLabel(&form);
    a = new TMaskEdit(&form);
    a->setObjectName("IniEdit0");
    b = new TMaskEdit(&form);
    c = new TMaskEdit(&form);
    // Tab order is given as a position; the label gets none and is no tab stop.
    form.SetTabOrder(a, 0);
    form.SetTabOrder(b, 1);
    form.SetTabOrder(c, 2);
    form.SetTabOrder(ok, 3);
    form.SetTabOrder(cancel, 4);
  }
};

TEST_F(Controls, SelectNextFollowsTheTabOrderAndWrapsAround) {
  TabForm f;
  const std::vector<QWidget*> expected{f.a, f.b, f.c, f.ok, f.cancel};
  EXPECT_EQ(f.form.TabStops(), expected);
  // The form is shown and activated so that setFocus takes effect.
  ShowActive(&f.form);
  f.a->setFocus();
  // Starting at a, five forward moves visit b, c, ok and cancel, then wrap back to a, which is
  // expected[5 % 5].
  for (size_t i = 1; i <= expected.size(); ++i) {
    f.form.SelectNext(QApplication::focusWidget(), true);
    EXPECT_EQ(QApplication::focusWidget(), expected[i % expected.size()]);
  }
  // Moving back from the first stop wraps around to the last one.
  f.form.SelectNext(f.a, false);
  EXPECT_EQ(QApplication::focusWidget(), f.cancel);
  // The Tab key follows the same order.
  f.b->setFocus();
  SendKeyToFocus(VK_TAB);
  EXPECT_EQ(QApplication::focusWidget(), f.c);
  // A disabled control is no tab stop.
  f.ok->setEnabled(false);
  f.form.SelectNext(f.c, true);
  EXPECT_EQ(QApplication::focusWidget(), f.cancel);
}

TEST_F(Controls, FormFindsComponentsWithoutRegardToCase) {
  TabForm f;
  // Case is ignored; an unknown name or an empty one gives nullptr.
  EXPECT_EQ(f.form.FindComponent(u"inieDIT0"), f.a);
  EXPECT_EQ(f.form.FindComponent(u"IniEdit9"), nullptr);
  EXPECT_EQ(f.form.FindComponent(u""), nullptr);
}

TEST_F(Controls, EnterAndEscDoNotCloseTheForm) {
  TabForm f;
  ShowActive(&f.form);
  f.a->setFocus();
  // With the focus in an edit, neither key closes the form or sets a modal result.
  SendKeyToFocus(VK_ESCAPE);
  SendKeyToFocus(VK_RETURN);
  EXPECT_TRUE(f.form.isVisible());
  EXPECT_EQ(f.form.ModalResult(), mrNone);
}

TEST_F(Controls, ButtonModalResultClosesAModalForm) {
  TabForm f;
  int clicked = 0;
  f.ok->OnClick = [&](QObject*) {
    ++clicked;
    f.form.SetModalResult(mrOk);
  };
  // The click is queued so that it runs inside ShowModal's event loop; a direct call would run
  // before the form is even shown.
  QMetaObject::invokeMethod(
      f.ok, [&] { f.ok->Click(); }, Qt::QueuedConnection);
  // Setting the modal result in OnClick ends ShowModal with that value.
  EXPECT_EQ(f.form.ShowModal(), mrOk);
  EXPECT_EQ(clicked, 1);
  // cancel has no OnClick; the mrCancel it was given in TabForm closes the form.
  QMetaObject::invokeMethod(
      f.cancel, [&] { f.cancel->Click(); }, Qt::QueuedConnection);
  EXPECT_EQ(f.form.ShowModal(), mrCancel);
  // Closing the window is Cancel.
  QMetaObject::invokeMethod(
      &f.form, [&] { f.form.close(); }, Qt::QueuedConnection);
  EXPECT_EQ(f.form.ShowModal(), mrCancel);
}

TEST_F(Controls, EnterAndExitFollowTheActiveControl) {
  TabForm f;
  std::vector<std::string> events;
  f.a->Events.OnEnter = [&](QObject*) { events.push_back("enter a"); };
  f.a->Events.OnExit = [&](QObject*) { events.push_back("exit a"); };
  f.b->Events.OnEnter = [&](QObject*) { events.push_back("enter b"); };
  ShowActive(&f.form);
  f.a->setFocus();
  f.form.SelectNext(f.a, true);
  // Entering a fires its OnEnter, and SelectNext to b fires a's OnExit before b's OnEnter.
  EXPECT_EQ(events, (std::vector<std::string>{"enter a", "exit a", "enter b"}));
}

TEST_F(Controls, ComboBoxIsAChoiceList) {
  TComboBox combo;
  combo.AddItem(u"Sí");
  combo.AddItem(u"No");
  // Index -1 means no choice, so the text is empty.
  combo.SetItemIndex(-1);
  EXPECT_EQ(combo.Text(), u"");
  combo.SetItemIndex(1);
  EXPECT_EQ(combo.Text(), u"No");
  // Not editable: the user can only pick an item.
  EXPECT_FALSE(combo.isEditable());
}

TEST(QtFileFilter, WritesTheFilterAsQtDoes) {
  // A description that shows its patterns as Qt reads them gets them once;
  // one that shows others, or writes them otherwise, gets its own added.
  EXPECT_EQ(
      QtFileFilter(u"Informes (*.qrp)|*.qrp|Texto|*.txt;*.asc|Fichero Ascii (*.txt)|*.txt|"
                   u"Todo (*.txt;*.asc)|*.txt;*.asc|Otros (*.doc)|*.txt"),
      QStringLiteral(
          "Informes (*.qrp);;Texto (*.txt *.asc);;Fichero Ascii (*.txt);;Todo (*.txt;*.asc) (*.txt *.asc);;"
          "Otros (*.doc) (*.txt)"));
  // An empty filter gives a null QString.
  EXPECT_EQ(QtFileFilter(u""), QString());
}

}  // namespace
