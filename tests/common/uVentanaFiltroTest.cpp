/*
 * Tests the filter dialog TFVentanaFiltro, which lays out one caption and a from/to editor pair
 * for each TFiltroDef in a TFiltroDefs list. The tests check that each editor is set up by the
 * definition's kind, that Enter and Esc move the focus, that an invalid date keeps the focus, and
 * that entries are copied back to the definitions only on OK or End. The fixture owns the
 * definitions and keeps Spanish format settings in force for each test. It also gives the tests
 * TScriptedServices, which records message boxes and scripts their answers. Each test adds its
 * definitions before constructing the dialog, then reaches its widgets by object name.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/Cuentabancaria.h"
#include "common/Cuentacontable.h"
#include "common/Filtro.h"
#include "common/uVentanaFiltro.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/ui/TComboBox.h"
#include "platform/ui/TMaskEdit.h"
#include "platform/ui/TScriptedServices.h"
#include "tests/ui/support/QtTestApp.h"

namespace {

// Top of the first row; each later row sits one 26-pixel pitch lower, so row i starts at kTop + 26
// * i.
constexpr int kTop = TFVentanaFiltro::kFirstRowTop;

class FilterDialog : public testing::Test {
 protected:
  // Runs before each test body, so QtTestApp() has been called before any dialog is constructed.
  void SetUp() override { QtTestApp(); }

  // The fixture keeps ownership in owned while defs only holds the raw pointer, so a definition
  // outlives every dialog built from it. The returned pointer lets a test read FFrom and FTo after
  // the dialog writes back. The nth call becomes row n-1, which is the suffix of its Label,
  // IniEdit/FinEdit or IniCombo/FinCombo names.
  TFiltroDef* Add(const char* column, unsigned char kind, int maxLength, const char* caption,
                  const char* from = "", const char* to = "", const char* mask = "") {
    owned.push_back(std::make_unique<TFiltroDef>(column, kind, maxLength, caption, from, to, mask));
    defs.Add(owned.back().get());
    return owned.back().get();
  }
  template <typename T = TMaskEdit>
  T* Find(TFVentanaFiltro& dialog, const char* name) {
    return qobject_cast<T*>(dialog.FindComponent(AnsiString(name).ToUnicode()));
  }
  const char* Focused() const {
    // Gives "(none)" when no widget has the focus, so EXPECT_STREQ never receives a null pointer.
    QWidget* w = QApplication::focusWidget();
    // The result points into this static string, so each call overwrites the previous one; compare
    // it at once, as EXPECT_STREQ does, and never hold two results together.
    static std::string name;
    name = w ? w->objectName().toStdString() : std::string("(none)");
    return name.c_str();
  }

  // A member, so the Spanish settings are in force from before SetUp until the fixture is
  // destroyed, covering every dialog the test builds.
  TFormatSettingsScope spanish{TFormatSettings::Spanish()};
  TScriptedServices services;
  TFiltroDefs defs;
  std::vector<std::unique_ptr<TFiltroDef>> owned;
};

// With three rows, the last row's top is kTop + 52.
TEST_F(FilterDialog, BuildsOneRowPerDefinitionBelowTheHeadings) {
  defs.Title = "Artículos";
  Add("CODIGO", 0, 10, "Código", "A", "M");
  Add("NOMBRE", 0, 40, "Nombre");
  Add("MARCA", 0, 20, "Marca");
  TFVentanaFiltro dialog(&defs, nullptr);

  EXPECT_EQ(dialog.Caption(), u"Vastora - Artículos");
  EXPECT_EQ(dialog.ClientWidth(), 700);
  std::vector<QWidget*> order;
  for (int i = 0; i < 3; ++i) {
    const std::string row = std::to_string(i);
    auto* caption = Find<QLabel>(dialog, ("Label" + row).c_str());
    auto* from = Find(dialog, ("IniEdit" + row).c_str());
    auto* to = Find(dialog, ("FinEdit" + row).c_str());
    ASSERT_TRUE(caption && from && to) << "row " << i;
    const int top = kTop + 26 * i;
    // The caption sits 4 pixels below its row's top at x 10, 151 wide, and bold. The editors start
    // at x 170 and 435, each 250 by 21, leaving 15 pixels between them.
    EXPECT_EQ(caption->geometry(), QRect(10, top + 4, 151, caption->height()));
    EXPECT_TRUE(caption->font().bold());
    EXPECT_EQ(from->geometry(), QRect(170, top, 250, 21));
    EXPECT_EQ(to->geometry(), QRect(435, top, 250, 21));
    EXPECT_FALSE(from->ReadOnly());
    order.push_back(from);
    order.push_back(to);
  }
  EXPECT_EQ(Find<QLabel>(dialog, "Label1")->text(), QStringLiteral("Nombre"));
  EXPECT_EQ(Find(dialog, "IniEdit0")->Text(), u"A");
  EXPECT_EQ(Find(dialog, "FinEdit0")->Text(), u"M");
  EXPECT_EQ(Find(dialog, "IniEdit1")->MaxLength(), 40);
  EXPECT_EQ(dialog.FirstEditor(), Find(dialog, "IniEdit0"));
  order.push_back(dialog.BBAceptar);
  order.push_back(dialog.BBCancelar);
  // The tab order is each row's from editor, then its to editor, row by row, and then OK and
  // Cancel.
  EXPECT_EQ(dialog.TabStops(), order);
  // Buttons one pitch plus 10 below the last row; the client area ends 10 below them.
  EXPECT_EQ(dialog.BBAceptar->geometry(), QRect(515, kTop + 2 * 26 + 36, 80, 25));
  EXPECT_EQ(dialog.BBCancelar->geometry(), QRect(605, kTop + 2 * 26 + 36, 80, 25));
  EXPECT_EQ(dialog.ClientHeight(), kTop + 2 * 26 + 36 + 25 + 10);
  // The first row starts below the column headings.
  EXPECT_GE(kTop, dialog.LabelValorInicial->geometry().bottom());
}

// A null definitions list gives no rows. The button rule (last row top + 26 + 10) then reads as
// kTop + 26 * 0 + 10, so the buttons sit at kTop + 10.
TEST_F(FilterDialog, StandardConstructorHasNoRows) {
  TFVentanaFiltro dialog(nullptr);
  EXPECT_EQ(dialog.Caption(), u"Vastora - Filtro");
  EXPECT_EQ(dialog.FirstEditor(), nullptr);
  EXPECT_EQ(dialog.TabStops(), (std::vector<QWidget*>{dialog.BBAceptar, dialog.BBCancelar}));
  EXPECT_EQ(dialog.BBAceptar->y(), kTop + 10);
  dialog.BBAceptar->Click();
  // ModalResult 1 is OK; Cancel and closing the window give 2.
  EXPECT_EQ(dialog.ModalResult(), 1);
}

TEST_F(FilterDialog, SetsEditorsUpByKind) {
  Add("A", fkNumericCode, 6, "Código");
  Add("B", fkBankAccount, 20, "Cuenta");
  Add("C", fkLedgerAccount, 10, "Contable");
  Add("D", fkDigits, 6, "Número");
  Add("E", fkDate, 8, "Fecha", "", "", "!99/99/0000;0;_");
  Add("F", 0, 10, "Texto", "", "", ">LLL;1;_");
  TFVentanaFiltro dialog(&defs, nullptr);
  // Numeric-code, bank-account and ledger-account editors are read-only and carry no mask. The
  // digits kind builds its mask from the maximum length: 6 gives six 9s, "999999;0; ". Date and
  // plain-text editors take the definition's own mask unchanged.
  const struct {
    const char* name;
    bool readOnly;
    const char* mask;
  } expected[] = {{"IniEdit0", true, ""},
                  {"FinEdit1", true, ""},
                  {"IniEdit2", true, ""},
                  {"FinEdit3", false, "999999;0; "},
                  {"IniEdit4", false, "!99/99/0000;0;_"},
                  {"FinEdit5", false, ">LLL;1;_"}};
  for (const auto& e : expected) {
    TMaskEdit* edit = Find(dialog, e.name);
    ASSERT_NE(edit, nullptr) << e.name;
    EXPECT_EQ(edit->ReadOnly(), e.readOnly) << e.name;
    EXPECT_EQ(AnsiString::FromUnicode(edit->EditMask()).ToUtf8(), e.mask) << e.name;
  }
}

// Each FChoices entry is "name=value". The combo lists the names and matches the bounds by value:
// "0" shows "No", and "7" matches no entry, so the to combo has no item selected.
TEST_F(FilterDialog, ChoiceListsShowNamesAndStoreValues) {
  TFiltroDef* def = Add("ACTIVO", fkChoice, 1, "Activo", "0", "7");
  def->FChoices->Add(AnsiString("Sí=1"));
  def->FChoices->Add(AnsiString("No=0"));
  TFVentanaFiltro dialog(&defs, nullptr);
  auto* from = Find<TComboBox>(dialog, "IniCombo0");
  auto* to = Find<TComboBox>(dialog, "FinCombo0");
  ASSERT_TRUE(from && to);
  EXPECT_EQ(from->ItemCount(), 2);
  EXPECT_EQ(from->Item(0), u"Sí");
  EXPECT_EQ(from->Text(), u"No");
  EXPECT_EQ(to->ItemIndex(), -1);  // no value matched
  EXPECT_FALSE(from->isEditable());
  from->SetItemIndex(0);
  dialog.BBAceptar->Click();
  // On OK, the chosen item's value, not its name, is written to FFrom.
  EXPECT_EQ(def->FFrom.ToUtf8(), "1");
  EXPECT_EQ(def->FTo.ToUtf8(), "7");  // nothing chosen: the bound stays
  EXPECT_EQ(dialog.ModalResult(), 1);
}

// Enter moves one editor forward along the tab order and Esc one back, across rows.
TEST_F(FilterDialog, EnterAndEscMoveThroughTheRowsAndEscDoesNotClose) {
  Add("A", 0, 10, "A");
  Add("B", fkNumericCode, 6, "B", "000001", "000009");
  TFVentanaFiltro dialog(&defs, nullptr);
  ShowActive(&dialog);
  EXPECT_STREQ(Focused(), "IniEdit0");  // the first editor has the focus when shown
  const struct {
    WORD key;
    const char* focused;
  } steps[] = {{VK_RETURN, "FinEdit0"},
               {VK_RETURN, "IniEdit1"},
               {VK_RETURN, "FinEdit1"},
               {VK_ESCAPE, "IniEdit1"},
               {VK_ESCAPE, "FinEdit0"},
               {VK_ESCAPE, "IniEdit0"},
               // Esc in the first editor goes round to the last control of the tab order.
               {VK_ESCAPE, "BBCancelar"}};
  for (const auto& step : steps) {
    SendKeyToFocus(step.key);
    EXPECT_STREQ(Focused(), step.focused);
  }
  // Esc never closes or cancels: the dialog is still shown and no modal result has been set.
  EXPECT_TRUE(dialog.isVisible());
  EXPECT_EQ(dialog.ModalResult(), 0);
  // Enter in the last editor goes on to OK, and Enter there confirms.
  Find(dialog, "FinEdit1")->setFocus();
  SendKeyToFocus(VK_RETURN);
  EXPECT_STREQ(Focused(), "BBAceptar");
  SendKeyToFocus(VK_RETURN);
  EXPECT_EQ(dialog.ModalResult(), 1);
}

// End confirms from inside the editor, so the check made on leaving a date editor never runs. That
// is why "3102" is accepted with no message box.
TEST_F(FilterDialog, EndConfirmsAtOnceWithTheEntriesAsTheyStand) {
  TFiltroDef* code = Add("A", fkNumericCode, 6, "Código", "000123", "000999");
  TFiltroDef* date = Add("F", fkDate, 8, "Fecha", "", "", "!99/99/0000;0;_");
  TFVentanaFiltro dialog(&defs, nullptr);
  ShowActive(&dialog);
  Find(dialog, "IniEdit0")->SetSelStart(6);
  // With the caret after "000123", the typed 4 shifts the digits left within the six places,
  // giving 001234.
  SendKeyToFocus('4');  // through the numeric-code editor: 001234
  EXPECT_EQ(Find(dialog, "IniEdit0")->Text(), u"001234");
  Find(dialog, "IniEdit1")->setFocus();
  Find(dialog, "IniEdit1")->SetText(u"3102");  // not a date, and never checked: End does not leave the editor
  SendKeyToFocus(VK_END);
  EXPECT_EQ(dialog.ModalResult(), 1);
  EXPECT_EQ(code->FFrom.ToUtf8(), "001234");
  // A bound that was not edited is written back as it was loaded.
  EXPECT_EQ(code->FTo.ToUtf8(), "000999");
  EXPECT_EQ(date->FFrom.ToUtf8(), "3102");
  EXPECT_TRUE(services.MessageBoxes.empty());
}

TEST_F(FilterDialog, AnInvalidDateKeepsTheFocus) {
  // 31/02/2024 is not a date, but 29/02/2024 is, since 2024 is a leap year.
  TFiltroDef* date = Add("F", fkDate, 8, "Fecha", "31022024", "29022024", "!99/99/0000;0;_");
  Add("N", 0, 10, "Nombre");
  TFVentanaFiltro dialog(&defs, nullptr);
  ShowActive(&dialog);
  ASSERT_STREQ(Focused(), "IniEdit0");
  // Enter, Tab and a click elsewhere all try to leave: each shows the message and the focus stays.
  SendKeyToFocus(VK_RETURN);
  EXPECT_STREQ(Focused(), "IniEdit0");
  SendKeyToFocus(VK_TAB);
  EXPECT_STREQ(Focused(), "IniEdit0");
  Find(dialog, "IniEdit1")->setFocus(Qt::MouseFocusReason);
  EXPECT_STREQ(Focused(), "IniEdit0");
  // Each of the three attempts to leave raises its own error box.
  ASSERT_EQ(services.MessageBoxes.size(), 3u);
  for (const TMessageBoxRequest& box : services.MessageBoxes) {
    EXPECT_EQ(box.Text, u"Fecha introducida no v\u00e1lida...\n\n");
    EXPECT_EQ(box.Caption, u"Error en datos");
    EXPECT_EQ(box.Icon, TMsgIcon::Error);
    EXPECT_EQ(box.Buttons, (std::vector<int>{mrOk}));
  }
  // Corrected, the editor lets the focus go.
  Find(dialog, "IniEdit0")->SetText(u"01022024");
  SendKeyToFocus(VK_RETURN);
  EXPECT_STREQ(Focused(), "FinEdit0");
  SendKeyToFocus(VK_RETURN);  // 29/02/2024 is a date
  EXPECT_STREQ(Focused(), "IniEdit1");
  // Leaving the corrected editors raised no further box.
  EXPECT_EQ(services.MessageBoxes.size(), 3u);
  dialog.BBAceptar->Click();
  EXPECT_EQ(date->FFrom.ToUtf8(), "01022024");
}

// The stored "99999999" fails the date check when the button click tries to take the focus.
TEST_F(FilterDialog, AClickOnAButtonIsRefusedWhileTheDateIsInvalid) {
  TFiltroDef* date = Add("F", fkDate, 8, "Fecha", "99999999", "", "!99/99/0000;0;_");
  TFVentanaFiltro dialog(&defs, nullptr);
  ShowActive(&dialog);
  ClickWidget(dialog.BBAceptar);
  // The refused click neither confirms nor writes back: no modal result, the focus stays in the
  // editor, and FFrom keeps its value.
  EXPECT_EQ(dialog.ModalResult(), 0);
  EXPECT_STREQ(Focused(), "IniEdit0");
  EXPECT_EQ(services.MessageBoxes.size(), 1u);
  EXPECT_EQ(date->FFrom.ToUtf8(), "99999999");
  // With a valid date the click goes through.
  Find(dialog, "IniEdit0")->SetText(u"01022024");
  ClickWidget(dialog.BBAceptar);
  EXPECT_EQ(dialog.ModalResult(), 1);
  EXPECT_EQ(date->FFrom.ToUtf8(), "01022024");
}

TEST_F(FilterDialog, OkWritesTheEntriesBackAndCancelLeavesThem) {
  TFiltroDef* name = Add("NOMBRE", 0, 20, "Nombre", "A", "M");
  TFiltroDef* digits = Add("NUM", fkDigits, 6, "Número", "12", "99");
  {
    TFVentanaFiltro dialog(&defs, nullptr);
    Find(dialog, "IniEdit0")->SetText(u"B");
    Find(dialog, "FinEdit1")->SetText(u"4567");
    // ShowModal runs its own event loop, so the click is queued to run inside that loop and end it
    // with the button's result.
    QMetaObject::invokeMethod(
        dialog.BBCancelar, [&] { dialog.BBCancelar->Click(); }, Qt::QueuedConnection);
    EXPECT_EQ(dialog.ShowModal(), 2);
  }
  // Cancel copied nothing back: both edits are lost.
  EXPECT_EQ(name->FFrom.ToUtf8(), "A");
  EXPECT_EQ(digits->FTo.ToUtf8(), "99");
  {
    TFVentanaFiltro dialog(&defs, nullptr);
    Find(dialog, "IniEdit0")->SetText(u"B");
    Find(dialog, "FinEdit1")->SetText(u"4567");
    QMetaObject::invokeMethod(
        dialog.BBAceptar, [&] { dialog.BBAceptar->Click(); }, Qt::QueuedConnection);
    EXPECT_EQ(dialog.ShowModal(), 1);
  }
  EXPECT_EQ(name->FFrom.ToUtf8(), "B");
  // OK writes every entry back, including the untouched ones, which keep their loaded values.
  EXPECT_EQ(name->FTo.ToUtf8(), "M");
  EXPECT_EQ(digits->FFrom.ToUtf8(), "12");
  EXPECT_EQ(digits->FTo.ToUtf8(), "4567");
  {
    // Closing the window is Cancel.
    TFVentanaFiltro dialog(&defs, nullptr);
    Find(dialog, "IniEdit0")->SetText(u"Z");
    QMetaObject::invokeMethod(
        &dialog, [&] { dialog.close(); }, Qt::QueuedConnection);
    EXPECT_EQ(dialog.ShowModal(), 2);
  }
  EXPECT_EQ(name->FFrom.ToUtf8(), "B");
}

// The account editor is the second row, so two Enters from IniEdit0 reach IniEdit1 through
// FinEdit0.
TEST_F(FilterDialog, BankAccountEditorLoadsOnEnterAndChecksOnEnterKey) {
  Add("NOMBRE", 0, 20, "Nombre");
  Add("CCC", fkBankAccount, 20, "Cuenta", "12345678071234567890");
  TFVentanaFiltro dialog(&defs, nullptr);
  ShowActive(&dialog);
  SendKeyToFocus(VK_RETURN);
  SendKeyToFocus(VK_RETURN);  // into the account editor: its text is loaded
  ASSERT_STREQ(Focused(), "IniEdit1");
  EXPECT_EQ(dialog.BankAccount()->GetAccount().ToUtf8(), "12345678071234567890");
  // Scripts the answer to the warning about the check digits before Enter raises it.
  services.AnswerMessageBox(mrYes);
  SendKeyToFocus(VK_RETURN);  // wrong check digits: corrected on Yes, then on to the next editor
  // The Yes answer rewrites the two check digits in places 9 and 10 from 07 to 06, and then the
  // focus moves on.
  EXPECT_EQ(Find(dialog, "IniEdit1")->Text(), u"12345678061234567890");
  EXPECT_STREQ(Focused(), "FinEdit1");
  ASSERT_EQ(services.MessageBoxes.size(), 1u);
  EXPECT_EQ(services.MessageBoxes[0].Caption, u"Aviso");
}

TEST_F(FilterDialog, LedgerAccountEditorExpandsOnEnter) {
  Add("CUENTA", fkLedgerAccount, 10, "Cuenta");
  TFVentanaFiltro dialog(&defs, nullptr);
  ShowActive(&dialog);
  // The period stands between the leading and trailing digits of the code.
  for (WORD key : {WORD('4'), WORD('3'), WORD(VK_OEM_PERIOD), WORD('5')}) SendKeyToFocus(key);
  SendKeyToFocus(VK_RETURN);
  // On Enter the period is filled with zeros up to the maximum length 10: two digits, seven zeros
  // and one digit, giving 4300000005.
  EXPECT_EQ(Find(dialog, "IniEdit0")->Text(), u"4300000005");
  EXPECT_STREQ(Focused(), "FinEdit0");
  // The shared code object is loaded afresh from the editor that gets the focus.
  EXPECT_EQ(dialog.LedgerAccount()->GetCodeLength(), 0);
}

}  // namespace
