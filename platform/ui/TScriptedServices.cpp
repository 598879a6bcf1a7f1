/*
 * Answers each service request in two steps: the request is appended to its public record vector
 * first, so cancelled dialogs are recorded too, then the answer comes from the front of the
 * matching deque. An empty deque or a queued std::nullopt makes a dialog return false; a message
 * box tries OnMessageBox, then its queue, then request.DefaultButton.
 */
#include "platform/ui/TScriptedServices.h"

#include <algorithm>

TScriptedServices::TScriptedServices() : scope_(*this) {}

TScriptedServices::~TScriptedServices() = default;

int TScriptedServices::MessageBox(const TMessageBoxRequest& request) {
  MessageBoxes.push_back(request);
  if (OnMessageBox) {
    int result = OnMessageBox(request);
    // mrNone from the callback passes the box on to the queue.
    if (result != mrNone) return result;
  }
  if (!messageAnswers_.empty()) {
    int result = messageAnswers_.front();
    messageAnswers_.pop_front();
    return result;
  }
  return request.DefaultButton;
}

void TScriptedServices::AnswerFileDialog(std::optional<UnicodeString> fileName, int filterIndex) {
  fileAnswers_.push_back(FileAnswer{std::move(fileName), filterIndex});
}

bool TScriptedServices::FileDialog(TFileDialogRequest& request) {
  FileDialogs.push_back(request);
  if (fileAnswers_.empty()) return false;
  FileAnswer answer = std::move(fileAnswers_.front());
  fileAnswers_.pop_front();
  if (!answer.fileName) return false;
  request.FileName = *answer.fileName;
  // A filterIndex of 0 keeps the request's own FilterIndex; AnswerFileDialog(u"a.txt", 2) would
  // set it to 2.
  if (answer.filterIndex > 0) request.FilterIndex = answer.filterIndex;
  return true;
}

bool TScriptedServices::FontDialog(TFontDialogRequest& request) {
  FontDialogs.push_back(request);
  if (fontAnswers_.empty()) return false;
  std::optional<TFontDialogRequest> answer = std::move(fontAnswers_.front());
  fontAnswers_.pop_front();
  if (!answer) return false;
  request = *answer;
  return true;
}

bool TScriptedServices::PrinterDialog(TPrinterDialogRequest& request) {
  PrinterDialogs.push_back(request);
  if (printerAnswers_.empty()) return false;
  std::optional<TPrinterDialogRequest> answer = std::move(printerAnswers_.front());
  printerAnswers_.pop_front();
  if (!answer) return false;
  request = *answer;
  return true;
}

std::vector<UnicodeString> TScriptedServices::MessageTexts() const {
  std::vector<UnicodeString> texts;
  texts.reserve(MessageBoxes.size());
  for (const TMessageBoxRequest& box : MessageBoxes) texts.push_back(box.Text);
  return texts;
}

// Only the records are cleared; queued answers and OnMessageBox stay.
void TScriptedServices::ClearRecords() {
  MessageBoxes.clear();
  FileDialogs.clear();
  FontDialogs.clear();
  PrinterDialogs.clear();
}
