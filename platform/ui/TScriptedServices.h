#pragma once
// Services for tests: every request is recorded, and answered from queues the
// test fills beforehand (or by a callback). A request with no answer queued
// gets the default: the default button of a message box, Cancel for dialogs.
// Installs itself on construction and puts the previous services back when it goes.

#include <deque>
#include <functional>
#include <optional>
#include <vector>

#include "platform/ui/TApplicationServices.h"

class TScriptedServices : public TApplicationServices {
 public:
  TScriptedServices();
  ~TScriptedServices() override;

  int MessageBox(const TMessageBoxRequest& request) override;
  bool FileDialog(TFileDialogRequest& request) override;
  bool FontDialog(TFontDialogRequest& request) override;
  bool PrinterDialog(TPrinterDialogRequest& request) override;

  // Answers, used first in first out.
  void AnswerMessageBox(int result) { messageAnswers_.push_back(result); }
  // A file name chooses that file; std::nullopt cancels.
  void AnswerFileDialog(std::optional<UnicodeString> fileName, int filterIndex = 0);
  void AnswerFontDialog(std::optional<TFontDialogRequest> font) { fontAnswers_.push_back(std::move(font)); }
  void AnswerPrinterDialog(std::optional<TPrinterDialogRequest> choice) {
    printerAnswers_.push_back(std::move(choice));
  }

  // Called for each message box before the queue is looked at; a result other
  // than mrNone answers the box.
  std::function<int(const TMessageBoxRequest&)> OnMessageBox;

  // What was asked, in order.
  std::vector<TMessageBoxRequest> MessageBoxes;
  std::vector<TFileDialogRequest> FileDialogs;
  std::vector<TFontDialogRequest> FontDialogs;
  std::vector<TPrinterDialogRequest> PrinterDialogs;

  // The texts of the message boxes, in order; handy for comparisons.
  std::vector<UnicodeString> MessageTexts() const;
  void ClearRecords();

 private:
  struct FileAnswer {
    std::optional<UnicodeString> fileName;
    int filterIndex = 0;
  };
  std::deque<int> messageAnswers_;
  std::deque<FileAnswer> fileAnswers_;
  std::deque<std::optional<TFontDialogRequest>> fontAnswers_;
  std::deque<std::optional<TPrinterDialogRequest>> printerAnswers_;
  TServicesScope scope_;
};
