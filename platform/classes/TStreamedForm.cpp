/*
 * Keeps a process-wide list of live roots. Each streamed form joins it when constructed and leaves
 * it when destroyed, so form files can find the form by name.
 */
#include "platform/classes/TStreamedForm.h"

#include <algorithm>
#include <vector>

namespace {
std::vector<TComponent*>& Roots() {
  static std::vector<TComponent*> roots;
  return roots;
}
}  // namespace

void RegisterGlobalRoot(TComponent* root) {
  auto& r = Roots();
  if (std::find(r.begin(), r.end(), root) == r.end()) r.push_back(root);
}

void UnregisterGlobalRoot(TComponent* root) {
  auto& r = Roots();
  r.erase(std::remove(r.begin(), r.end(), root), r.end());
}

TComponent* FindGlobalRoot(const UnicodeString& name) {
  // An empty name never matches, not even a root without a name. Among roots with the same name,
  // the first one registered wins.
  if (name.empty()) return nullptr;
  for (TComponent* c : Roots())
    if (SameText(c->Name(), name)) return c;
  return nullptr;
}

TStreamedForm::TStreamedForm(TComponent* owner) : TControl(owner), font_(std::make_unique<TFont>()) {
  RegisterGlobalRoot(this);
}

// The form leaves the registry first, so lookups made during teardown no longer find it.
TStreamedForm::~TStreamedForm() {
  UnregisterGlobalRoot(this);
  // The controls and components go while the form's members still exist.
  while (ControlCount() > 0) delete Controls(ControlCount() - 1);
  while (ComponentCount() > 0) delete Components(ComponentCount() - 1);
}
