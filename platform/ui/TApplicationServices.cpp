/*
 * Holds the services in force as a plain pointer that TServicesScope objects set and restore,
 * falling back to a Qt services object built on first use, and keeps the application title.
 */
#include "platform/ui/TApplicationServices.h"

#include "platform/ui/TQtServices.h"

namespace {

TApplicationServices* current = nullptr;

TApplicationServices& QtServices() {
  static TQtServices services;
  return services;
}

UnicodeString& Title() {
  static UnicodeString title;
  return title;
}

}  // namespace

TApplicationServices& ApplicationServices() {
  return current ? *current : QtServices();
}

// Scopes must end in reverse order of creation, since each restores the pointer it found.
TServicesScope::TServicesScope(TApplicationServices& services) : previous_(current) {
  current = &services;
}

TServicesScope::~TServicesScope() {
  current = previous_;
}

const UnicodeString& ApplicationTitle() {
  return Title();
}

void SetApplicationTitle(const UnicodeString& title) {
  Title() = title;
}
