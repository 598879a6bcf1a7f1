// The spin edit and the action-bound button of the label dialogs.

#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QToolButton>
#include <string>
#include <vector>

#include "platform/rtl/AnsiString.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/ui/TAction.h"
#include "platform/ui/TActionList.h"
#include "platform/ui/TJvSpinEdit.h"
#include "platform/ui/TdxButton.h"
#include "tests/ui/support/QtTestApp.h"

namespace {

// Converts through AnsiString so the expectations can be written as narrow literals and printed in
// failure messages.
std::string Utf8(const UnicodeString& text) {
  return AnsiString::FromUnicode(text).ToUtf8();
}

// Each event carries only text with key code 0, and no release is sent, so the edit sees typed
// characters and no navigation keys.
void Type(QWidget* widget, const QString& text) {
  for (QChar c : text) {
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
    QApplication::sendEvent(widget, &press);
  }
}

class SpinEdit : public testing::Test {
 protected:
  void SetUp() override { QtTestApp(); }
  // Spanish settings make the decimal separator a comma for every test of the fixture, hence texts
  // such as "30,00".
  TFormatSettingsScope spanish{TFormatSettings::Spanish()};
};

// Each case sets a value and checks both the text and the read-back value. The value read is what
// the text shows: 100/3 reads back as 33.33. The value -2.875 shows as "-2,88", 1.25 as "1,3" and
// 2.6 as a whole "3". Limits of 0 and 0 mean no limits.
TEST_F(SpinEdit, TheValueIsWhatTheTextShows) {
  struct Case {
    TValueType type;
    int decimals;
    double min, max;
    double set;
    const char* text;
    double value;
  } cases[] = {
      {TValueType::vtFloat, 2, 0, 0, 30, "30,00", 30},
      {TValueType::vtFloat, 2, 0, 0, 100.0 / 3, "33,33", 33.33},
      {TValueType::vtFloat, 2, 0, 0, -2.875, "-2,88", -2.88},
      {TValueType::vtFloat, 1, 0, 0, 1.25, "1,3", 1.3},
      {TValueType::vtInteger, 0, 0, 0, 2.6, "3", 3},
      {TValueType::vtInteger, 0, 0, 0, -4, "-4", -4},
      // With limits, values outside are kept within them.
      {TValueType::vtInteger, 0, 1, 99, 0, "1", 1},
      {TValueType::vtInteger, 0, 1, 99, 150, "99", 99},
  };
  for (const Case& c : cases) {
    TJvSpinEdit edit;
    edit.SetValueType(c.type);
    edit.SetDecimals(c.decimals);
    edit.SetMinValue(c.min);
    edit.SetMaxValue(c.max);
    edit.SetValue(c.set);
    EXPECT_EQ(Utf8(edit.Text()), c.text) << c.set;
    EXPECT_DOUBLE_EQ(edit.Value(), c.value) << c.set;
  }
}

// Text that parses to no number reads as the minimum: 0 with no limits, and 1 once the limits are
// 1 to 9. A number above the range reads as the maximum, here 9, for `AsInteger` as well.
TEST_F(SpinEdit, TextThatIsNoNumberReadsAsTheMinimum) {
  TJvSpinEdit edit;
  edit.SetValueType(TValueType::vtFloat);
  for (const char16_t* text : {u"", u"-", u",", u"abc"}) {
    edit.SetText(text);
    EXPECT_DOUBLE_EQ(edit.Value(), 0) << Utf8(text);
  }
  edit.SetMinValue(1);
  edit.SetMaxValue(9);
  edit.SetText(u"");
  EXPECT_DOUBLE_EQ(edit.Value(), 1);
  edit.SetText(u"250");
  EXPECT_DOUBLE_EQ(edit.Value(), 9);
  EXPECT_EQ(edit.AsInteger(), 9);
}

TEST_F(SpinEdit, TypingTakesOnlyWhatCanBecomeANumber) {
  TJvSpinEdit edit;
  edit.SetValueType(TValueType::vtFloat);
  edit.SetText(u"");
  // Trace: the letters are refused, and so is the second comma, since a number has one decimal
  // separator, leaving "-12,57".
  Type(&edit, QStringLiteral("-1a2,5,x7"));
  EXPECT_EQ(Utf8(edit.Text()), "-12,57");

  // Left at its default value type, the edit refuses the comma, so "4,2" becomes "42".
  TJvSpinEdit whole;
  whole.SetText(u"");
  Type(&whole, QStringLiteral("4,2"));
  EXPECT_EQ(Utf8(whole.Text()), "42");
}

TEST_F(SpinEdit, StepsByButtonsAndKeysReportAfterTheValueChanged) {
  QWidget window;
  auto* edit = new TJvSpinEdit(&window);
  edit->SetValueType(TValueType::vtFloat);
  edit->SetValue(4.5);
  std::vector<std::string> seen;
  // The handlers read `Text()`, so the logged texts prove they run after the step has changed the
  // value.
  edit->OnTopClick = [&](QObject*) { seen.push_back("top " + Utf8(edit->Text())); };
  edit->OnBottomClick = [&](QObject*) { seen.push_back("bottom " + Utf8(edit->Text())); };
  int entered = 0;
  edit->Events.OnEnter = [&](QObject*) { ++entered; };
  ShowActive(&window);

  // Trace with a step of 1: up 4,50 gives 5,50, down twice gives 4,50 then 3,50, and the up key
  // gives 4,50 again.
  edit->UpButton()->click();
  EXPECT_TRUE(edit->hasFocus());  // the click gives the edit the focus first
  EXPECT_EQ(entered, 1);
  edit->DownButton()->click();
  edit->DownButton()->click();
  SendKey(edit, VK_UP);
  EXPECT_EQ(seen, (std::vector<std::string>{"top 5,50", "bottom 4,50", "bottom 3,50", "top 4,50"}));

  // Not typeable, still steppable.
  edit->SetEditorEnabled(false);
  // With the editor disabled, the typed "9" is ignored, but the down key still steps 4,50 to 3,50.
  Type(edit, QStringLiteral("9"));
  SendKey(edit, VK_DOWN);
  EXPECT_EQ(Utf8(edit->Text()), "3,50");
}

// A button bound to an action takes its caption as text, its hint as tooltip and its enabled
// state. Clicking the button runs the action's OnExecute.
TEST(ActionButton, FollowsAndRunsItsAction) {
  QtTestApp();
  TActionList list;
  auto* action = new TAction(&list);
  action->SetCaption(u"Aceptar");
  action->SetHint(u"Cerrar...");
  int runs = 0;
  action->OnExecute = [&](TAction*) { ++runs; };
  TdxButton button;
  button.SetAction(action);
  EXPECT_EQ(button.text(), QStringLiteral("Aceptar"));
  EXPECT_EQ(button.toolTip(), QStringLiteral("Cerrar..."));
  button.click();
  EXPECT_EQ(runs, 1);

  action->SetEnabled(false);
  EXPECT_FALSE(button.isEnabled());
  // Even called directly, `Click` on a button whose action is disabled does not run the action.
  button.Click();
  EXPECT_EQ(runs, 1);
  action->SetCaption(u"Otro");
  EXPECT_EQ(button.text(), QStringLiteral("Otro"));

  // An action freed first leaves a plain button.
  delete action;
  // Once the action is deleted, the button runs its own OnClick, and the action's count stays at
  // 1.
  int clicks = 0;
  button.OnClick = [&](QObject*) { ++clicks; };
  button.setEnabled(true);
  button.click();
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(runs, 1);
}

}  // namespace
