#include "platform/classes/TClassInfo.h"

#include <algorithm>
#include <map>
#include <memory>
#include <mutex>
#include <unordered_map>

#include "platform/classes/EReadError.h"
#include "platform/rtl/CodePage.h"

namespace {

std::string Upper(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  return s;
}

struct Registry {
  std::map<std::string, std::unique_ptr<TClassInfo>> infos;  // by upper-case name
  // Cached writing order per class; cleared whenever a description changes.
  std::map<std::string, std::vector<const TPropInfo*>> order;
  // Per class: upper-case property name to description.
  std::unordered_map<std::string, std::unordered_map<std::string, const TPropInfo*>> byName;
  std::vector<std::string> registered;  // registration order, as given
  std::unordered_map<std::string, std::vector<const TClassInfo*>> chains;
};

Registry& Reg() {
  static Registry r;
  return r;
}

UnicodeString U(const std::string& s) {
  return Utf8ToUnicode(s);
}

}  // namespace

void RegisterClassInfo(TClassInfo info) {
  Registry& r = Reg();
  const std::string key = Upper(info.Name);
  r.infos[key] = std::make_unique<TClassInfo>(std::move(info));
  r.order.clear();
  r.byName.clear();
  r.chains.clear();
}

const TClassInfo* FindClassInfo(const std::string& name) {
  RegisterClassesStreaming();
  Registry& r = Reg();
  auto it = r.infos.find(Upper(name));
  return it == r.infos.end() ? nullptr : it->second.get();
}

const std::vector<const TPropInfo*>& AllProperties(const std::string& className) {
  Registry& r = Reg();
  if (auto it = r.order.find(className); it != r.order.end()) return it->second;
  const std::string key = className;
  // Chain from the root class down.
  std::vector<const TClassInfo*> chain;
  for (const TClassInfo* c = FindClassInfo(className); c;
       c = c->Parent.empty() ? nullptr : FindClassInfo(c->Parent)) {
    if (std::find(chain.begin(), chain.end(), c) != chain.end()) break;  // a cycle in the tables
    chain.push_back(c);
  }
  if (chain.empty()) throw EClassNotFound(U("Class " + className + " not found"));
  std::reverse(chain.begin(), chain.end());
  std::vector<const TPropInfo*> merged;
  for (const TClassInfo* c : chain)
    for (const TPropInfo& p : c->Properties) {
      auto same = std::find_if(merged.begin(), merged.end(),
                               [&](const TPropInfo* q) { return SameIdent(q->Name, p.Name); });
      if (same != merged.end())
        *same = &p;  // redeclared: new description, first place
      else
        merged.push_back(&p);
    }
  std::stable_partition(merged.begin(), merged.end(), [](const TPropInfo* p) { return !p->Defined; });
  return r.order[key] = std::move(merged);
}

const TPropInfo* FindProperty(const std::string& className, const std::string& propName) {
  Registry& r = Reg();
  auto cls = r.byName.find(className);
  if (cls == r.byName.end()) {
    // Names as declared and in upper case, so that the usual spelling needs no folding.
    std::unordered_map<std::string, const TPropInfo*> map;
    for (const TPropInfo* p : AllProperties(className)) {
      map.emplace(p->Name, p);
      map.emplace("^" + Upper(p->Name), p);
    }
    cls = r.byName.emplace(className, std::move(map)).first;
  }
  if (auto it = cls->second.find(propName); it != cls->second.end()) return it->second;
  auto it = cls->second.find("^" + Upper(propName));
  return it == cls->second.end() ? nullptr : it->second;
}

const TMethodEntry* FindMethod(const std::string& className, const std::string& methodName) {
  int guard = 0;
  for (const TClassInfo* c = FindClassInfo(className); c && guard < 64;
       c = c->Parent.empty() ? nullptr : FindClassInfo(c->Parent), ++guard)
    for (const TMethodEntry& m : c->Methods)
      if (SameIdent(m.Name, methodName)) return &m;
  return nullptr;
}

bool InheritsFrom(const std::string& className, const std::string& ancestor) {
  int guard = 0;
  for (const TClassInfo* c = FindClassInfo(className); c && guard < 64;
       c = c->Parent.empty() ? nullptr : FindClassInfo(c->Parent), ++guard)
    if (SameIdent(c->Name, ancestor)) return true;
  return false;
}

void RegisterClass(const std::string& name) {
  const TClassInfo* info = FindClassInfo(name);
  if (!info) throw EClassNotFound(U("Class " + name + " has no description to register"));
  Registry& r = Reg();
  for (const std::string& n : r.registered)
    if (SameIdent(n, info->Name)) return;
  r.registered.push_back(info->Name);
}

void UnRegisterClass(const std::string& name) {
  auto& list = Reg().registered;
  list.erase(
      std::remove_if(list.begin(), list.end(), [&](const std::string& n) { return SameIdent(n, name); }),
      list.end());
}

const TClassInfo* FindClass(const std::string& name) {
  for (const std::string& n : Reg().registered)
    if (SameIdent(n, name)) return FindClassInfo(n);
  return nullptr;
}

std::vector<std::string> RegisteredClasses() {
  return Reg().registered;
}

const std::vector<const TClassInfo*>& ClassChain(const std::string& className) {
  Registry& r = Reg();
  if (auto it = r.chains.find(className); it != r.chains.end()) return it->second;
  std::vector<const TClassInfo*> chain;
  for (const TClassInfo* c = FindClassInfo(className); c;
       c = c->Parent.empty() ? nullptr : FindClassInfo(c->Parent)) {
    if (std::find(chain.begin(), chain.end(), c) != chain.end()) break;
    chain.push_back(c);
  }
  return r.chains.emplace(className, std::move(chain)).first->second;
}
