#pragma once
// A view that remembers what the adaptation run showed, for tests that run
// it without a window.

#include <string>
#include <vector>

#include "adapter/uAdaptadorVista.h"

class RecordingView : public TAdaptadorVista {
 public:
  void LogAdded(const String& text) override { Log.push_back(text); }
  void LogCleared() override { Log.clear(); }
  void FormatsCleared() override { Formats.clear(); }
  void FormatAdded(const String& entry) override { Formats.push_back(entry); }
  void FormatSelected(int index) override { Selected.push_back(index); }
  void MainEnabled(bool enabled) override { MainEnabledCalls.push_back(enabled); }
  void ProgressReset(int maximum) override {
    ProgressMaximum = maximum;
    Position = 0;
  }
  void ProgressPosition(int position) override { Position = position; }
  void ProgressText(const String& text) override { Panel1 = text; }
  void ProcessMessages() override { ++MessagePumps; }

  std::vector<String> Log;
  std::vector<String> Formats;
  std::vector<int> Selected;
  std::vector<bool> MainEnabledCalls;
  int ProgressMaximum = -1;
  int Position = -1;
  String Panel1;
  int MessagePumps = 0;
};

// Test helpers on files: whole contents as bytes, and writing them.
std::string ReadBytes(const std::string& path);
void WriteBytes(const std::string& path, const std::string& bytes);
// UTF-8 of a UTF-16 text, for readable failure messages.
std::string U8(const String& text);
