/*
 * Tests the dialog layer against TScriptedServices, which takes the place of the current services
 * while it lives and puts them back when it goes. It records every message box and every file,
 * printer and font dialog request, and answers each one from a callback, from queued replies or
 * with a default. MessageBoxRequest is tested alone for how MB_ flags become buttons, icon and
 * default button; MessageDlg and RunGuarded are tested through the boxes they produce.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/rtl/Exception.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/TScriptedServices.h"

namespace {

// The buttons expected in display order, together with the icon and the default button, for one
// combination of flags.
struct FlagsCase {
  unsigned flags;
  std::vector<int> buttons;
  TMsgIcon icon;
  int defaultButton;
};

class MessageBoxFlags : public testing::TestWithParam<FlagsCase> {};

TEST_P(MessageBoxFlags, DescribeButtonsIconAndDefault) {
  const FlagsCase& c = GetParam();
  const TMessageBoxRequest request = MessageBoxRequest(u"text", u"caption", c.flags);
  EXPECT_EQ(request.Buttons, c.buttons);
  EXPECT_EQ(request.Icon, c.icon);
  EXPECT_EQ(request.DefaultButton, c.defaultButton);
}

// MB_DEFBUTTON2 on Yes/No picks the second button, IDNO, and MB_DEFBUTTON3 on Yes/No/Cancel picks
// IDCANCEL; without a DEFBUTTON flag the first button is the default.
INSTANTIATE_TEST_SUITE_P(
    Flags, MessageBoxFlags,
    testing::Values(
        FlagsCase{MB_OK, {IDOK}, TMsgIcon::None, IDOK},
        FlagsCase{MB_OK | MB_ICONINFORMATION, {IDOK}, TMsgIcon::Information, IDOK},
        FlagsCase{MB_YESNO | MB_ICONEXCLAMATION, {IDYES, IDNO}, TMsgIcon::Warning, IDYES},
        FlagsCase{MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2, {IDYES, IDNO}, TMsgIcon::Question, IDNO},
        FlagsCase{MB_OKCANCEL | MB_ICONERROR, {IDOK, IDCANCEL}, TMsgIcon::Error, IDOK},
        FlagsCase{MB_YESNOCANCEL | MB_DEFBUTTON3, {IDYES, IDNO, IDCANCEL}, TMsgIcon::None, IDCANCEL},
        FlagsCase{MB_RETRYCANCEL, {IDRETRY, IDCANCEL}, TMsgIcon::None, IDRETRY},
        FlagsCase{MB_ABORTRETRYIGNORE, {IDABORT, IDRETRY, IDIGNORE}, TMsgIcon::None, IDABORT},
        // A default button beyond the set falls back to the first.
        FlagsCase{MB_OK | MB_DEFBUTTON3, {IDOK}, TMsgIcon::None, IDOK}));

TEST(ScriptedServices, RecordsEachBoxAndAnswersFromTheQueueThenWithTheDefault) {
  TScriptedServices services;
  services.AnswerMessageBox(IDNO);
  // The queued IDNO answers the first box and is used up.
  EXPECT_EQ(MessageBox(u"first", u"Aviso", MB_YESNO), IDNO);
  // With the queue empty, the box answers with its default, here the second button.
  EXPECT_EQ(MessageBox(u"second", u"Aviso", MB_YESNO | MB_DEFBUTTON2), IDNO);
  // Without a DEFBUTTON flag the default is the first button, IDYES.
  EXPECT_EQ(MessageBox(u"third", u"Aviso", MB_YESNO), IDYES);
  EXPECT_EQ(services.MessageTexts(), (std::vector<UnicodeString>{u"first", u"second", u"third"}));
}

TEST(ScriptedServices, CallbackAnswersBeforeTheQueue) {
  TScriptedServices services;
  services.AnswerMessageBox(IDCANCEL);
  // The callback is asked first. Returning mrNone means no answer, so the queued IDCANCEL answers
  // the second box.
  services.OnMessageBox = [](const TMessageBoxRequest& box) {
    return box.Text == u"ask" ? int(IDOK) : int(mrNone);
  };
  EXPECT_EQ(MessageBox(u"ask", u"c", MB_OKCANCEL), IDOK);
  EXPECT_EQ(MessageBox(u"other", u"c", MB_OKCANCEL), IDCANCEL);
}

TEST(ScriptedServices, PutsThePreviousServicesBackWhenItGoes) {
  TScriptedServices outer;
  {
    // Creating inner sends boxes to it; destroying it gives them back to outer.
    TScriptedServices inner;
    MessageBox(u"inner", u"c", MB_OK);
    EXPECT_EQ(inner.MessageBoxes.size(), 1u);
  }
  MessageBox(u"outer", u"c", MB_OK);
  ASSERT_EQ(outer.MessageBoxes.size(), 1u);
  EXPECT_EQ(outer.MessageBoxes[0].Text, u"outer");
}

TEST(ScriptedServices, FileDialogsAnswerAChoiceOrCancel) {
  TScriptedServices services;
  // Answers are taken in order: first a chosen file with filter index 2, then a cancel.
  services.AnswerFileDialog(u"/tmp/informe.qrp", 2);
  services.AnswerFileDialog(std::nullopt);
  TFileDialogRequest save;
  save.Kind = TFileDialogRequest::TKind::Save;
  save.Filter = u"Informes|*.qrp|Texto|*.txt";
  // A chosen answer fills FileName and FilterIndex and makes the call return true.
  EXPECT_TRUE(ExecuteFileDialog(save));
  EXPECT_EQ(save.FileName, u"/tmp/informe.qrp");
  EXPECT_EQ(save.FilterIndex, 2);
  TFileDialogRequest open;
  open.FileName = u"unchanged";
  // A cancel returns false and leaves the request's fields as they were.
  EXPECT_FALSE(ExecuteFileDialog(open));
  EXPECT_EQ(open.FileName, u"unchanged");
  TFileDialogRequest unanswered;
  // With nothing queued the dialog counts as cancelled; all three requests are still recorded.
  EXPECT_FALSE(ExecuteFileDialog(unanswered));
  ASSERT_EQ(services.FileDialogs.size(), 3u);
  EXPECT_EQ(services.FileDialogs[0].Filter, u"Informes|*.qrp|Texto|*.txt");
}

TEST(ScriptedServices, PrinterAndFontDialogsGiveTheChosenSettings) {
  TScriptedServices services;
  TPrinterDialogRequest choice;
  choice.PrinterIndex = 1;
  choice.Copies = 3;
  // The queued choice copies PrinterIndex and Copies into the request.
  services.AnswerPrinterDialog(choice);
  TPrinterDialogRequest request;
  request.Printers = {u"PDF", u"Oficina"};
  EXPECT_TRUE(ExecutePrinterDialog(request));
  EXPECT_EQ(request.PrinterIndex, 1);
  EXPECT_EQ(request.Copies, 3);
  EXPECT_FALSE(ExecutePrinterDialog(request));  // nothing queued: cancelled

  TFontDialogRequest font;
  font.Name = u"Arial";
  // A queued nullopt cancels: the call returns false and the name stays as it was.
  services.AnswerFontDialog(std::nullopt);
  EXPECT_FALSE(ExecuteFontDialog(font));
  EXPECT_EQ(font.Name, u"Arial");
}

TEST(MessageDlg, LaysButtonsOutInTheLibraryOrderWithTypeCaptions) {
  TScriptedServices services;
  // The buttons are passed out of order; the box lists them as Yes, No, Cancel, and Yes becomes
  // the default.
  MessageDlg(u"q", TMsgDlgType::mtConfirmation, {TMsgDlgBtn::mbCancel, TMsgDlgBtn::mbNo, TMsgDlgBtn::mbYes});
  MessageDlg(u"w", TMsgDlgType::mtWarning, {TMsgDlgBtn::mbOK});
  // mtCustom takes the application title as its caption, and an empty button set gives a single
  // OK. The title is cleared again afterwards so that later boxes do not pick it up.
  SetApplicationTitle(u"Adaptación");
  MessageDlg(u"c", TMsgDlgType::mtCustom, {});
  SetApplicationTitle(u"");
  ASSERT_EQ(services.MessageBoxes.size(), 3u);
  EXPECT_EQ(services.MessageBoxes[0].Buttons, (std::vector<int>{mrYes, mrNo, mrCancel}));
  EXPECT_EQ(services.MessageBoxes[0].Caption, u"Confirm");
  EXPECT_EQ(services.MessageBoxes[0].Icon, TMsgIcon::Question);
  EXPECT_EQ(services.MessageBoxes[0].DefaultButton, mrYes);
  EXPECT_EQ(services.MessageBoxes[1].Caption, u"Warning");
  EXPECT_EQ(services.MessageBoxes[2].Caption, u"Adaptación");
  EXPECT_EQ(services.MessageBoxes[2].Buttons, (std::vector<int>{mrOk}));
}

TEST(ShowException, ShowsTheMessageInTheErrorBox) {
  TScriptedServices services;
  // RunGuarded catches both the platform exception and a std::exception and shows each message in
  // an error box with one OK button; a call that throws nothing shows no box.
  RunGuarded([] { throw EFOpenError(u"Cannot open file \"x\". No such file or directory"); });
  RunGuarded([] { throw std::runtime_error("plain"); });
  RunGuarded([] {});
  ASSERT_EQ(services.MessageBoxes.size(), 2u);
  EXPECT_EQ(services.MessageBoxes[0].Text, u"Cannot open file \"x\". No such file or directory");
  EXPECT_EQ(services.MessageBoxes[0].Caption, u"Error");
  EXPECT_EQ(services.MessageBoxes[0].Icon, TMsgIcon::Error);
  EXPECT_EQ(services.MessageBoxes[0].Buttons, (std::vector<int>{mrOk}));
  EXPECT_EQ(services.MessageBoxes[1].Text, u"plain");
}

}  // namespace
