#pragma once
// The components of one owner by name, without regard to ASCII case: open
// addressing with linear probing over a power-of-two table. Keys view the
// names that the components themselves hold, so nothing is copied or
// allocated per component; whoever changes a name takes the old key out
// first and puts the new one in afterwards.

#include <cstddef>
#include <string_view>
#include <vector>

class TComponent;

class TNameIndex {
 public:
  TComponent* Find(std::u16string_view name) const;
  // False, and nothing changes, when the name is already taken.
  bool Insert(std::u16string_view name, TComponent* component);
  // Takes the name out when it belongs to `component`; true when it did.
  bool Erase(std::u16string_view name, const TComponent* component);

 private:
  struct Slot {
    std::u16string_view key;
    TComponent* component = nullptr;  // nullptr: an empty slot
    std::size_t hash = 0;
  };
  static std::size_t Hash(std::u16string_view name);
  std::size_t Probe(std::u16string_view name,
                    std::size_t hash) const;  // slot of the name, or the empty one ending its run
  void Grow();

  std::vector<Slot> slots_;
  std::size_t used_ = 0;
};
