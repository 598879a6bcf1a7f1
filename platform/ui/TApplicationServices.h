#pragma once
// Every question the system puts to the user (message boxes, file, font and
// printer dialogs) goes through one services object. The default one shows Qt
// dialogs; a test installs its own (TScriptedServices) to answer them and to
// see what was asked.

#include <cstdint>
#include <vector>

#include "platform/rtl/UnicodeString.h"

// Results of message boxes and modal forms: the class library's modal results,
// which are also the platform's message-box button identifiers.
enum TModalResult : int {
  mrNone = 0,
  mrOk = 1,
  mrCancel = 2,
  mrAbort = 3,
  mrRetry = 4,
  mrIgnore = 5,
  mrYes = 6,
  mrNo = 7,
  mrAll = 8,
  mrNoToAll = 9,
  mrYesToAll = 10,
  mrClose = 11,
};

enum class TMsgIcon { None, Error, Question, Warning, Information };

struct TMessageBoxRequest {
  UnicodeString Text;
  UnicodeString Caption;
  // The buttons, left to right, each given by the result it returns.
  std::vector<int> Buttons{mrOk};
  TMsgIcon Icon = TMsgIcon::None;
  // The result of the button that has the focus first (one of Buttons).
  int DefaultButton = mrOk;
};

struct TFileDialogRequest {
  enum class TKind { Open, Save };
  TKind Kind = TKind::Open;
  UnicodeString Title;
  UnicodeString InitialDir;
  // In: the proposed name. Out: the chosen path.
  UnicodeString FileName;
  // The class library's filter text: "Description|*.ext;*.ext2|Description|*.*".
  UnicodeString Filter;
  // 1-based index of the filter shown first; out: the one chosen.
  int FilterIndex = 1;
  // Added to a chosen name that has no extension (without the dot).
  UnicodeString DefaultExt;
  bool OverwritePrompt = false;
  bool FileMustExist = false;
};

struct TFontDialogRequest {
  UnicodeString Name;
  int Size = 10;  // points
  bool Bold = false;
  bool Italic = false;
  bool Underline = false;
  bool StrikeOut = false;
  std::uint32_t Color = 0;  // 0x00BBGGRR, as the class library stores colours
};

struct TPrinterDialogRequest {
  UnicodeString Title;
  std::vector<UnicodeString> Printers;
  int PrinterIndex = 0;  // in and out
  int Copies = 1;
  bool Collate = false;
  int MinPage = 1;
  int MaxPage = 1;  // 0: no upper limit (the number of pages is not known)
  // Out: true when only FromPage..ToPage are to print.
  bool PageRange = false;
  int FromPage = 1;
  int ToPage = 1;
  // The printer that writes a file (-1: none), and the file it will write,
  // shown to the user while that printer is chosen.
  int FilePrinterIndex = -1;
  UnicodeString OutputFile;
};

class TApplicationServices {
 public:
  TApplicationServices() = default;
  TApplicationServices(const TApplicationServices&) = delete;
  TApplicationServices& operator=(const TApplicationServices&) = delete;
  virtual ~TApplicationServices() = default;

  // Returns the result of the button chosen.
  virtual int MessageBox(const TMessageBoxRequest& request) = 0;
  // True when the user chose a file; request.FileName and FilterIndex then hold the choice.
  virtual bool FileDialog(TFileDialogRequest& request) = 0;
  // True on OK; the request then holds the chosen font.
  virtual bool FontDialog(TFontDialogRequest& request) = 0;
  // True on OK; the request then holds the chosen printer and options.
  virtual bool PrinterDialog(TPrinterDialogRequest& request) = 0;
};

// The services in force: the last one installed, else the Qt dialogs.
TApplicationServices& ApplicationServices();

// Puts `services` in force for the life of the object, then the previous ones back.
class TServicesScope {
 public:
  explicit TServicesScope(TApplicationServices& services);
  ~TServicesScope();
  TServicesScope(const TServicesScope&) = delete;
  TServicesScope& operator=(const TServicesScope&) = delete;

 private:
  TApplicationServices* previous_ = nullptr;
};

// The application's title: the caption of ShowMessage and of unnamed boxes.
const UnicodeString& ApplicationTitle();
void SetApplicationTitle(const UnicodeString& title);
