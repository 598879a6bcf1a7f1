#pragma once
// The class library's ways of asking the user, all through ApplicationServices():
// the application's message box with the platform's flags, MessageDlg,
// ShowMessage, the default error box, and the open/save/font/printer dialogs.

#include <exception>
#include <initializer_list>

#include "platform/rtl/UnicodeString.h"
#include "platform/ui/TApplicationServices.h"

// Flags of the application's message box: one button set, one icon, one default button.
enum : unsigned {
  MB_OK = 0x0,
  MB_OKCANCEL = 0x1,
  MB_ABORTRETRYIGNORE = 0x2,
  MB_YESNOCANCEL = 0x3,
  MB_YESNO = 0x4,
  MB_RETRYCANCEL = 0x5,
  MB_ICONERROR = 0x10,
  MB_ICONSTOP = 0x10,
  MB_ICONHAND = 0x10,
  MB_ICONQUESTION = 0x20,
  MB_ICONWARNING = 0x30,
  MB_ICONEXCLAMATION = 0x30,
  MB_ICONINFORMATION = 0x40,
  MB_ICONASTERISK = 0x40,
  MB_DEFBUTTON1 = 0x000,
  MB_DEFBUTTON2 = 0x100,
  MB_DEFBUTTON3 = 0x200,
};

// Button identifiers the message box returns (the same numbers as the modal results).
enum : int { IDOK = 1, IDCANCEL = 2, IDABORT = 3, IDRETRY = 4, IDIGNORE = 5, IDYES = 6, IDNO = 7 };

// The request the flags describe; exposed so that tests can compare with it.
TMessageBoxRequest MessageBoxRequest(const UnicodeString& text, const UnicodeString& caption, unsigned flags);

// The application's message box. Returns IDOK, IDYES, ...
int MessageBox(const UnicodeString& text, const UnicodeString& caption, unsigned flags);

enum class TMsgDlgType { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };
enum class TMsgDlgBtn {
  mbYes,
  mbNo,
  mbOK,
  mbCancel,
  mbAbort,
  mbRetry,
  mbIgnore,
  mbAll,
  mbNoToAll,
  mbYesToAll,
  mbClose
};

// The class library's MessageDlg: caption from the type ("Warning", "Error",
// "Information", "Confirm"; the application title for mtCustom). Returns mr*.
int MessageDlg(const UnicodeString& text, TMsgDlgType type, std::initializer_list<TMsgDlgBtn> buttons);

// A plain box with the application title and OK.
void ShowMessage(const UnicodeString& text);

// The default handling of an exception that escapes an event or action handler:
// an error box with the caption "Error" and the exception's message.
void ShowException(const std::exception& error);
// The same for the exception being handled (call inside a catch block).
void ShowCurrentException();

// Runs `handler`; an exception that leaves it is shown in the error box and goes no further.
template <typename F>
void RunGuarded(F&& handler) {
  try {
    handler();
  } catch (...) {
    ShowCurrentException();
  }
}

bool ExecuteFileDialog(TFileDialogRequest& request);
bool ExecuteFontDialog(TFontDialogRequest& request);
bool ExecutePrinterDialog(TPrinterDialogRequest& request);
