/*
 * Creates no server: clears the out pointer and returns E_NOTIMPL.
 */
#include "platform/automation/ReportServer.h"

HRESULT CreateReportDocumentServer(IApplicationPtr* application) {
  if (!application) return E_POINTER;
  application->reset();
  return E_NOTIMPL;
}
