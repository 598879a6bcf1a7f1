#include "labels/PellucorInit.h"

#include "platform/classes/TClassInfo.h"
#include "platform/data/DataStreaming.h"
#include "platform/report/QRLayoutEngine.h"
#include "platform/report/ReportStreaming.h"

// The label report form's unit provides this; until it is linked in, the
// form class is not registered.
void RegisterLabelReportFormStreaming() __attribute__((weak));

void RegisterLabelFormatClasses() {
  static bool done = false;
  if (done) return;
  done = true;
  RegisterClassesStreaming();
  RegisterDataStreaming();
  RegisterReportStreaming();
  if (RegisterLabelReportFormStreaming) RegisterLabelReportFormStreaming();

  for (const char* name : kLabelFormatClasses)
    if (FindClassInfo(name)) RegisterClass(name);
}

namespace {
// Runs when the library (or a program linking labels/) is loaded.
__attribute__((constructor)) void PellucorLoaded() {
  RegisterLabelFormatClasses();
  QRLayoutEngine::Install();  // the engine behind TQuickRep::Print and Preview
}
}  // namespace
