/*
 * Keeps three flat lists that are searched in order: kept values by name, nested objects by name,
 * and left-out values keyed by their property descriptor's pointer. Set and SetLeftOut overwrite a
 * matching entry in place, so each entry keeps the position where it was first seen. Object calls
 * its factory only when the name is not yet present.
 */
#include "platform/classes/TKeptProperties.h"

#include <algorithm>

#include "platform/classes/TPersistent.h"

TKeptProperties::TKeptProperties() = default;
TKeptProperties::~TKeptProperties() = default;

// Names are those of the property tables, so they compare as spelled.
const TFormValue* TKeptProperties::Find(std::string_view name) const {
  for (const Value& v : values_)
    if (v.name == name) return &v.value;
  return nullptr;
}

void TKeptProperties::Set(std::string_view name, const TFormValue& value) {
  for (Value& v : values_)
    if (v.name == name) {
      v.value = value;
      return;
    }
  // A new name goes at the end, which keeps the file's order for ForEach.
  values_.push_back(Value{std::string(name), value});
}

void TKeptProperties::Remove(std::string_view name) {
  // Every entry with that name goes; a name not present changes nothing.
  values_.erase(
      std::remove_if(values_.begin(), values_.end(), [&](const Value& v) { return v.name == name; }),
      values_.end());
}

TPersistent* TKeptProperties::FindObject(std::string_view name) const {
  for (const Nested& n : objects_)
    if (n.name == name) return n.object.get();
  return nullptr;
}

TPersistent& TKeptProperties::Object(std::string_view name,
                                     const std::function<std::unique_ptr<TPersistent>()>& make) {
  if (TPersistent* found = FindObject(name)) return *found;
  // The list owns the object, and the returned reference stays valid while objects_ grows, because
  // only the owning pointer moves.
  objects_.push_back(Nested{std::string(name), make()});
  return *objects_.back().object;
}

// Matched by descriptor identity, not by name.
const TFormValue* TKeptProperties::LeftOut(const TPropInfo* prop) const {
  for (const Omitted& o : leftOut_)
    if (o.prop == prop) return &o.value;
  return nullptr;
}

void TKeptProperties::SetLeftOut(const TPropInfo* prop, TFormValue value) {
  for (Omitted& o : leftOut_)
    if (o.prop == prop) {
      o.value = std::move(value);
      return;
    }
  leftOut_.push_back(Omitted{prop, std::move(value)});
}
