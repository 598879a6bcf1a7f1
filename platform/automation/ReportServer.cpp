/*
 * Maps a class identifier to an application object: CoCreateInstance accepts only
 * CLSID_Application, folding a to z onto A to Z before comparing. It then calls the factory kept
 * in one function-local static, or CreateReportDocumentServer when that factory is empty.
 * SetApplicationFactory swaps that static and returns the previous one.
 */
#include "platform/automation/ReportServer.h"

#include <utility>

namespace {

ApplicationFactory& CurrentFactory() {
  static ApplicationFactory factory;
  return factory;
}

bool SameClassId(std::u16string_view a, std::u16string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char16_t x = a[i], y = b[i];
    if (x >= u'a' && x <= u'z') x = static_cast<char16_t>(x - u'a' + u'A');
    if (y >= u'a' && y <= u'z') y = static_cast<char16_t>(y - u'a' + u'A');
    if (x != y) return false;
  }
  return true;
}

}  // namespace

HRESULT CoCreateInstance(std::u16string_view clsid, IApplicationPtr* application) {
  if (!application) return E_POINTER;
  // Cleared before any check, so a class mismatch returns with *application empty.
  application->reset();
  if (!SameClassId(clsid, CLSID_Application)) return REGDB_E_CLASSNOTREG;
  if (CurrentFactory()) return CurrentFactory()(application);
  return CreateReportDocumentServer(application);
}

ApplicationFactory SetApplicationFactory(ApplicationFactory factory) {
  return std::exchange(CurrentFactory(), std::move(factory));
}
