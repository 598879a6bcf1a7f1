#pragma once
// Names of ordinal values: the elements of an enumeration or set, or the
// names some integers are written with (colours, character sets). Names are
// matched without regard to case, as the class library's reader does.

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

class TIdentMap {
 public:
  TIdentMap(std::initializer_list<std::pair<const char*, std::int64_t>> items);
  // An enumeration: the names get the values 0, 1, 2 ...
  static TIdentMap Enumeration(std::initializer_list<const char*> names);

  std::optional<std::int64_t> ValueOf(std::string_view name) const;
  // Empty when the value has no name.
  std::string_view NameOf(std::int64_t value) const;
  const std::vector<std::pair<std::string, std::int64_t>>& Items() const { return items_; }

 private:
  TIdentMap() = default;
  void Index();
  std::vector<std::pair<std::string, std::int64_t>> items_;
  // Lookups both ways; the first name of a value wins.
  struct TextHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
  };
  std::unordered_map<std::string, std::int64_t, TextHash, std::equal_to<>> exact_;  // names as declared
  std::unordered_map<std::string, std::int64_t> byName_;                            // upper-case names
  std::unordered_map<std::int64_t, std::size_t> byValue_;                           // index into items_
};

bool SameIdent(std::string_view a, std::string_view b);

// Maps the class library gives names to.
const TIdentMap& ColorIdents();
const TIdentMap& CharsetIdents();
