#include "platform/classes/TClassInfo.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <unordered_map>

#include "platform/classes/EReadError.h"
#include "platform/classes/TIdentMap.h"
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
  std::vector<std::string> registered;  // registration order, as given
  // FindClass answers by the name as asked; emptied when either list changes.
  std::unordered_map<std::string, const TClassInfo*> found;
  std::unordered_map<std::string, std::vector<const TClassInfo*>> chains;
};

void ClearPropertyIndexes();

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
  r.chains.clear();
  r.found.clear();
  ClearPropertyIndexes();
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
  struct Declared {
    const TPropInfo* prop;
    std::size_t depth;  // of the class whose description it is
  };
  std::vector<Declared> merged;
  for (std::size_t depth = 0; depth < chain.size(); ++depth)
    for (const TPropInfo& p : chain[depth]->Properties) {
      auto same = std::find_if(merged.begin(), merged.end(),
                               [&](const Declared& q) { return SameIdent(q.prop->Name, p.Name); });
      if (same != merged.end())
        *same = Declared{&p, depth};  // redeclared: new description, first place
      else
        merged.push_back(Declared{&p, depth});
    }
  // Defined properties follow the published ones, a class's own before its
  // parents' (a label's FontSize before the explicit bounds of every control).
  const auto defined =
      std::stable_partition(merged.begin(), merged.end(), [](const Declared& d) { return !d.prop->Defined; });
  std::stable_sort(defined, merged.end(),
                   [](const Declared& a, const Declared& b) { return a.depth > b.depth; });
  std::vector<const TPropInfo*> order;
  order.reserve(merged.size());
  for (const Declared& d : merged) order.push_back(d.prop);
  return r.order[key] = std::move(order);
}

namespace {

// Blind to ASCII case and to a few other pairs ('@' and '`' ...), which
// only makes such names share a slot; equality decides. Eight bytes at a
// time, as names are short; a tail is read as loads that may overlap what
// came before, never beyond the name.
std::size_t FoldedHash(std::string_view s) {
  constexpr std::uint64_t kBlanks = 0x2020202020202020ull;
  constexpr std::uint64_t kMul = 0x9E3779B97F4A7C15ull;
  const auto mix = [](std::uint64_t h, std::uint64_t w) {
    h = (h ^ (w | kBlanks)) * kMul;
    return h ^ (h >> 32);
  };
  std::uint64_t h = (s.size() + 1) * kMul;
  const char* p = s.data();
  const std::size_t n = s.size();
  if (n >= 8) {
    std::size_t i = 0;
    for (; i + 8 <= n; i += 8) {
      std::uint64_t w;
      std::memcpy(&w, p + i, 8);
      h = mix(h, w);
    }
    if (i < n) {
      std::uint64_t w;
      std::memcpy(&w, p + n - 8, 8);
      h = mix(h, w);
    }
  } else if (n >= 4) {
    std::uint32_t a, b;
    std::memcpy(&a, p, 4);
    std::memcpy(&b, p + n - 4, 4);
    h = mix(h, a | (static_cast<std::uint64_t>(b) << 32));
  } else if (n > 0) {
    const auto byte = [&](std::size_t i) {
      return static_cast<std::uint64_t>(static_cast<unsigned char>(p[i]));
    };
    h = mix(h, byte(0) | (byte(n / 2) << 8) | (byte(n - 1) << 16));
  }
  return static_cast<std::size_t>(h ^ (h >> 29));
}

// Equal bytes, for names of the same size; short names by loads that may
// overlap, as a call to memcmp costs more than the comparison.
bool SameBytes(const char* a, const char* b, std::size_t n) {
  const auto load8 = [](const char* p) {
    std::uint64_t w;
    std::memcpy(&w, p, 8);
    return w;
  };
  const auto load4 = [](const char* p) {
    std::uint32_t w;
    std::memcpy(&w, p, 4);
    return w;
  };
  if (n >= 8 && n <= 16) return load8(a) == load8(b) && load8(a + n - 8) == load8(b + n - 8);
  if (n >= 4 && n < 8) return load4(a) == load4(b) && load4(a + n - 4) == load4(b + n - 4);
  if (n < 4) {
    for (std::size_t i = 0; i < n; ++i)
      if (a[i] != b[i]) return false;
    return true;
  }
  return std::memcmp(a, b, n) == 0;
}

bool SameFolded(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  return SameBytes(a.data(), b.data(), a.size()) || SameIdent(a, b);  // mostly written as declared
}

}  // namespace

// A class's properties by name without regard to ASCII case: open
// addressing over a power-of-two table, built once per class.
class TPropertyIndex {
 public:
  explicit TPropertyIndex(const std::vector<const TPropInfo*>& props) {
    std::size_t size = 8;
    while (size < props.size() * 2) size *= 2;
    slots_.resize(size);
    for (const TPropInfo* p : props) {
      const std::size_t h = FoldedHash(p->Name);
      std::size_t i = h & (size - 1);
      while (slots_[i].prop && !SameFolded(slots_[i].prop->Name, p->Name)) i = (i + 1) & (size - 1);
      if (!slots_[i].prop) slots_[i] = Slot{h, p};  // the first of a repeated name wins
    }
  }
  const TPropInfo* Find(std::string_view name) const {
    const std::size_t mask = slots_.size() - 1;
    const std::size_t h = FoldedHash(name);
    for (std::size_t i = h & mask; slots_[i].prop; i = (i + 1) & mask)
      if (slots_[i].hash == h && SameFolded(slots_[i].prop->Name, name)) return slots_[i].prop;
    return nullptr;
  }

 private:
  struct Slot {
    std::size_t hash = 0;
    const TPropInfo* prop = nullptr;
  };
  std::vector<Slot> slots_;
};

namespace {

// The indexes are kept by class name; the last classes asked for are also
// remembered by the text of their name, as a reader asks for the same few
// classes over and over.
struct IndexCache {
  std::unordered_map<std::string, std::unique_ptr<TPropertyIndex>> byClass;
  struct Recent {
    std::string name;
    const TPropertyIndex* index = nullptr;
  };
  Recent recent[8];
  unsigned next = 0;
  unsigned last = 0;  // the slot of the last answer
  // Indexes handed out stay alive; a new description gets a new index.
  std::vector<std::unique_ptr<TPropertyIndex>> retired;
  void Clear() {
    for (auto& [name, index] : byClass) retired.push_back(std::move(index));
    byClass.clear();
    for (Recent& r : recent) r = Recent{};
  }
};

IndexCache& Indexes() {
  static IndexCache c;
  return c;
}

void ClearPropertyIndexes() {
  Indexes().Clear();
}

const TPropertyIndex& IndexOf(std::string_view className) {
  IndexCache& c = Indexes();
  if (c.recent[c.last].index && c.recent[c.last].name == className) return *c.recent[c.last].index;
  for (unsigned i = 0; i < 8; ++i)
    if (c.recent[i].index && c.recent[i].name == className) {
      c.last = i;
      return *c.recent[i].index;
    }
  std::string key(className);
  auto it = c.byClass.find(key);
  if (it == c.byClass.end())
    it = c.byClass.emplace(key, std::make_unique<TPropertyIndex>(AllProperties(key))).first;
  c.last = c.next++ % 8;
  IndexCache::Recent& slot = c.recent[c.last];
  slot.name = std::move(key);
  slot.index = it->second.get();
  return *slot.index;
}

}  // namespace

const TPropInfo* FindProperty(std::string_view className, std::string_view propName) {
  return IndexOf(className).Find(propName);
}

const TPropertyIndex& PropertyIndex(std::string_view className) {
  return IndexOf(className);
}

const TPropInfo* FindProperty(const TPropertyIndex& index, std::string_view propName) {
  return index.Find(propName);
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
  r.found.clear();
}

void UnRegisterClass(const std::string& name) {
  Reg().found.clear();
  auto& list = Reg().registered;
  list.erase(
      std::remove_if(list.begin(), list.end(), [&](const std::string& n) { return SameIdent(n, name); }),
      list.end());
}

const TClassInfo* FindClass(const std::string& name) {
  Registry& r = Reg();
  if (auto it = r.found.find(name); it != r.found.end()) return it->second;
  const TClassInfo* info = nullptr;
  for (const std::string& n : r.registered)
    if (SameIdent(n, name)) {
      info = FindClassInfo(n);
      break;
    }
  if (info) r.found.emplace(name, info);  // misses are not kept: a class may be registered later
  return info;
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
