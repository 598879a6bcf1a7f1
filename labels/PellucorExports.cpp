// The entry points of libPellucor.so that the host calls.
//
// The host binds the two ExecuteEtiquetas by their exported names, which
// hold an '@' that every linker reads as a symbol version; they are linked
// under stand-ins of the same length and GNU hash and given their real names
// in the finished library (labels/CMakeLists.txt, tools/elfexports).

#include <QApplication>

#include "labels/EtiquetasLIB.h"
#include "labels/PellucorExports.h"
#include "labels/VistaPaths.h"
#include "platform/rtl/AnsiString.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/SymbolName.h"
#include "platform/ui/TApplicationServices.h"

namespace {

// A host that brings no widget application gets one, kept for the process.
void EnsureWidgetApplication() {
  if (qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr) return;
  if (QCoreApplication::instance() != nullptr)
    throw Exception(
        "The label window needs a widget application; the host runs another kind of Qt application");
  static int argc = 1;
  static char name[] = "Pellucor";
  static char* argv[] = {name, nullptr};
  new QApplication(argc, argv);
}

UnicodeString Text(const char16_t* text) {
  return text != nullptr ? UnicodeString(text) : UnicodeString();
}

}  // namespace

bool ExecuteEtiquetas(const char16_t* databaseName, const char16_t* sql, int mode) {
  EnsureWidgetApplication();
  // Errors of the construction leave the call; the window is then never shown.
  auto* window = new TFEtiquetasLIB(nullptr, Text(databaseName), Text(sql), mode);
  int result = mrCancel;
  try {
    result = window->ShowModal();
  } catch (...) {
    delete window;
    throw;
  }
  // The window frees itself once closed (its FormClose asks for it), after its result is read.
  delete window;
  return result == mrOk;
}

bool ExecuteEtiquetas(const char16_t* databaseName, const char16_t* sql, int mode, const char* subFolder) {
  const AnsiString folder = AnsiString::FromBytes(subFolder != nullptr ? subFolder : "") + "\\Etiquetas";
  TVistaPaths::Instance()->SetSubFolder(folder);
  return ExecuteEtiquetas(databaseName, sql, mode);
}

extern "C" int DllEntryPoint(void* /*instance*/, unsigned long /*reason*/, void* /*reserved*/) {
  return 1;
}

// The exported names, under their stand-ins.
extern bool ExecuteEtiquetas3Export(const char16_t*, const char16_t*,
                                    int) __asm__(SYMBOL_NAME("_ExecuteEtiquetas$klfcjh"))
    __attribute__((alias("_Z16ExecuteEtiquetasPKDsS0_i"), visibility("default"), used));
extern bool ExecuteEtiquetas4Export(const char16_t*, const char16_t*, int,
                                    const char*) __asm__(SYMBOL_NAME("_ExecuteEtiquetas$qjmdpgzh"))
    __attribute__((alias("_Z16ExecuteEtiquetasPKDsS0_iPKc"), visibility("default"), used));
