#pragma once
// What the adaptation run shows on a window. The run calls it; the main
// window implements it, and tests run the adaptation with a recording one
// (or none at all) without showing anything.

#include "platform/rtl/UnicodeString.h"

class TAdaptadorVista {
 public:
  virtual ~TAdaptadorVista() = default;

  // The on-screen log: one item per log line, whole (never cut), the last
  // one scrolled into view.
  virtual void LogAdded(const String& text) = 0;
  virtual void LogCleared() = 0;

  // The list of formats to work on, one entry per line of the format list.
  virtual void FormatsCleared() = 0;
  virtual void FormatAdded(const String& entry) = 0;
  // Entry `index` (from 0) becomes the selected and top entry.
  virtual void FormatSelected(int index) = 0;

  // The main panel takes no input while a batch runs.
  virtual void MainEnabled(bool enabled) = 0;

  virtual void ProgressReset(int maximum) = 0;  // step 1, position 0
  virtual void ProgressPosition(int position) = 0;
  virtual void ProgressText(const String& text) = 0;

  // Keeps the window alive between steps of a long run.
  virtual void ProcessMessages() = 0;
};
