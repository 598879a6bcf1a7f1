/*
 * Keeps one process-wide dialog handler in a function-local static; Run calls it, or reports a
 * confirmation when none is installed.
 */
#include "platform/report/QRPrintDialogHook.h"

QRPrintDialogHook::Handler& QRPrintDialogHook::Current() {
  static Handler handler;
  return handler;
}

void QRPrintDialogHook::Install(Handler handler) {
  Current() = std::move(handler);
}

bool QRPrintDialogHook::Run(QRPrintDialogChoice& choice) {
  Handler& h = Current();
  return h ? h(choice) : true;
}
