/*
 * Turns the platform's message-box flags, MessageDlg's type and button set, and exceptions into a
 * TMessageBoxRequest and hands it to ApplicationServices(), so installed services see exactly what
 * a box would show. MessageBoxRequest decodes the flags for MessageBox, ShowMessage and the
 * exception boxes, while MessageDlg builds its request directly from modal results. The file, font
 * and printer dialogs pass the caller's request straight through, to be filled in place.
 */
#include "platform/ui/Dialogs.h"

#include "platform/rtl/CodePage.h"
#include "platform/rtl/Exception.h"

TMessageBoxRequest MessageBoxRequest(const UnicodeString& text, const UnicodeString& caption,
                                     unsigned flags) {
  TMessageBoxRequest request;
  request.Text = text;
  request.Caption = caption;
  // The low four bits pick the button set; MB_OK and any value from 6 to 15 give a single OK.
  switch (flags & 0xF) {
    case MB_OKCANCEL:
      request.Buttons = {IDOK, IDCANCEL};
      break;
    case MB_ABORTRETRYIGNORE:
      request.Buttons = {IDABORT, IDRETRY, IDIGNORE};
      break;
    case MB_YESNOCANCEL:
      request.Buttons = {IDYES, IDNO, IDCANCEL};
      break;
    case MB_YESNO:
      request.Buttons = {IDYES, IDNO};
      break;
    case MB_RETRYCANCEL:
      request.Buttons = {IDRETRY, IDCANCEL};
      break;
    default:
      request.Buttons = {IDOK};
      break;
  }
  // Bits 4..7 pick the icon; MB_ICONSTOP and MB_ICONHAND share 0x10 and so give Error.
  switch (flags & 0xF0) {
    case MB_ICONERROR:
      request.Icon = TMsgIcon::Error;
      break;
    case MB_ICONQUESTION:
      request.Icon = TMsgIcon::Question;
      break;
    case MB_ICONWARNING:
      request.Icon = TMsgIcon::Warning;
      break;
    case MB_ICONINFORMATION:
      request.Icon = TMsgIcon::Information;
      break;
    default:
      request.Icon = TMsgIcon::None;
      break;
  }
  // Bits 8..11 are a zero-based index into Buttons: MB_YESNO | MB_DEFBUTTON2 gives index 1, so
  // IDNO has the focus. An index past the end, such as MB_DEFBUTTON3 with MB_OK, falls back to the
  // first button, which every case above provides.
  size_t defaultIndex = (flags & 0xF00) >> 8;
  if (defaultIndex >= request.Buttons.size()) defaultIndex = 0;
  request.DefaultButton = request.Buttons[defaultIndex];
  return request;
}

int MessageBox(const UnicodeString& text, const UnicodeString& caption, unsigned flags) {
  return ApplicationServices().MessageBox(MessageBoxRequest(text, caption, flags));
}

int MessageDlg(const UnicodeString& text, TMsgDlgType type, std::initializer_list<TMsgDlgBtn> buttons) {
  TMessageBoxRequest request;
  request.Text = text;
  // No default case: a value outside the enum leaves Caption empty and Icon at None.
  switch (type) {
    case TMsgDlgType::mtWarning:
      request.Caption = u"Warning";
      request.Icon = TMsgIcon::Warning;
      break;
    case TMsgDlgType::mtError:
      request.Caption = u"Error";
      request.Icon = TMsgIcon::Error;
      break;
    case TMsgDlgType::mtInformation:
      request.Caption = u"Information";
      request.Icon = TMsgIcon::Information;
      break;
    case TMsgDlgType::mtConfirmation:
      request.Caption = u"Confirm";
      request.Icon = TMsgIcon::Question;
      break;
    case TMsgDlgType::mtCustom:
      request.Caption = ApplicationTitle();
      request.Icon = TMsgIcon::None;
      break;
  }
  // Buttons starts as {mrOk} from the struct's initializer, so it is emptied before the set is
  // added.
  request.Buttons.clear();
  // The class library lays the buttons out in this fixed order, whatever the order of the set.
  static constexpr struct {
    TMsgDlgBtn button;
    int result;
  } order[] = {{TMsgDlgBtn::mbYes, mrYes},         {TMsgDlgBtn::mbNo, mrNo},
               {TMsgDlgBtn::mbOK, mrOk},           {TMsgDlgBtn::mbCancel, mrCancel},
               {TMsgDlgBtn::mbAbort, mrAbort},     {TMsgDlgBtn::mbRetry, mrRetry},
               {TMsgDlgBtn::mbIgnore, mrIgnore},   {TMsgDlgBtn::mbAll, mrAll},
               {TMsgDlgBtn::mbNoToAll, mrNoToAll}, {TMsgDlgBtn::mbYesToAll, mrYesToAll},
               {TMsgDlgBtn::mbClose, mrClose}};
  // The outer loop follows the fixed order and the inner one only tests membership, so {mbCancel,
  // mbYes} gives mrYes then mrCancel, and a button named twice is added once.
  for (const auto& entry : order) {
    for (TMsgDlgBtn wanted : buttons) {
      if (wanted == entry.button) {
        request.Buttons.push_back(entry.result);
        break;
      }
    }
  }
  // An empty set still gives a box with OK.
  if (request.Buttons.empty()) request.Buttons.push_back(mrOk);
  // The first of OK and Yes has the focus; else the first button.
  request.DefaultButton = request.Buttons.front();
  // With {mbNo, mbCancel} neither OK nor Yes is present, so the focus stays on mrNo.
  for (int result : request.Buttons) {
    if (result == mrOk || result == mrYes) {
      request.DefaultButton = result;
      break;
    }
  }
  return ApplicationServices().MessageBox(request);
}

void ShowMessage(const UnicodeString& text) {
  MessageBox(text, ApplicationTitle(), MB_OK);
}

void ShowException(const std::exception& error) {
  UnicodeString message;
  // The library's own exceptions carry a UTF-16 Message; any other std::exception's what() is read
  // as UTF-8.
  if (const auto* own = dynamic_cast<const Exception*>(&error)) {
    message = own->Message;
  } else {
    message = Utf8ToUnicode(error.what());
  }
  MessageBox(message, u"Error", MB_OK | MB_ICONERROR);
}

void ShowCurrentException() {
  try {
    // Rethrowing lets the catch clauses sort the active exception by type; with no exception being
    // handled, throw; calls std::terminate.
    throw;
  } catch (const std::exception& error) {
    ShowException(error);
  } catch (...) {
    MessageBox(u"Unknown exception", u"Error", MB_OK | MB_ICONERROR);
  }
}

// The services fill request in place; the result tells whether the user confirmed.
bool ExecuteFileDialog(TFileDialogRequest& request) {
  return ApplicationServices().FileDialog(request);
}

bool ExecuteFontDialog(TFontDialogRequest& request) {
  return ApplicationServices().FontDialog(request);
}

bool ExecutePrinterDialog(TPrinterDialogRequest& request) {
  return ApplicationServices().PrinterDialog(request);
}
