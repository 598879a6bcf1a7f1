#include "platform/classes/TNameIndex.h"

#include "platform/rtl/StrUtils.h"

namespace {

// The hash folds case as SameText compares.
char16_t FoldCase(char16_t c) {
  return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - u'a' + u'A') : c;
}

}  // namespace

std::size_t TNameIndex::Hash(std::u16string_view name) {
  std::size_t h = 1469598103934665603ull;
  for (char16_t c : name) h = (h ^ FoldCase(c)) * 1099511628211ull;
  return h ^ (h >> 29);
}

std::size_t TNameIndex::Probe(std::u16string_view name, std::size_t hash) const {
  const std::size_t mask = slots_.size() - 1;
  std::size_t i = hash & mask;
  while (slots_[i].component && !(slots_[i].hash == hash && SameText(slots_[i].key, name)))
    i = (i + 1) & mask;
  return i;
}

TComponent* TNameIndex::Find(std::u16string_view name) const {
  if (used_ == 0) return nullptr;
  return slots_[Probe(name, Hash(name))].component;
}

bool TNameIndex::Insert(std::u16string_view name, TComponent* component) {
  if ((used_ + 1) * 4 > slots_.size() * 3) Grow();
  const std::size_t hash = Hash(name);
  Slot& s = slots_[Probe(name, hash)];
  if (s.component) return false;
  s = Slot{name, component, hash};
  ++used_;
  return true;
}

bool TNameIndex::Erase(std::u16string_view name, const TComponent* component) {
  if (used_ == 0) return false;
  const std::size_t mask = slots_.size() - 1;
  std::size_t i = Probe(name, Hash(name));
  if (slots_[i].component != component || !component) return false;
  // Backward shift: later entries of the run move up into the gap, so that
  // no probe run is ever broken and no tombstones are needed.
  for (std::size_t j = (i + 1) & mask; slots_[j].component; j = (j + 1) & mask) {
    const std::size_t home = slots_[j].hash & mask;
    // The entry at j may fill the gap at i when its home lies cyclically outside (i, j].
    if (((j - home) & mask) >= ((j - i) & mask)) {
      slots_[i] = slots_[j];
      i = j;
    }
  }
  slots_[i] = Slot{};
  --used_;
  return true;
}

void TNameIndex::Grow() {
  std::vector<Slot> old = std::move(slots_);
  slots_.assign(old.empty() ? 16 : old.size() * 2, Slot{});
  const std::size_t mask = slots_.size() - 1;
  for (const Slot& s : old) {
    if (!s.component) continue;
    std::size_t i = s.hash & mask;
    while (slots_[i].component) i = (i + 1) & mask;
    slots_[i] = s;
  }
}
