#pragma once
// Published properties that this system gives no meaning (a form's scroll
// bars, a label's export settings ...), held as a form file gave them, so
// that they are written back unchanged. An object holds one only once a file
// has named such a property of it.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/classes/TFormTree.h"

class TPersistent;

class TKeptProperties {
 public:
  TKeptProperties();
  ~TKeptProperties();

  // The value a file gave, or nullptr.
  const TFormValue* Find(std::string_view name) const;
  void Set(std::string_view name, const TFormValue& value);
  void Remove(std::string_view name);

  // A nested object of kept properties ("HorzScrollBar.Range"), made by
  // `make` the first time a file names it; nullptr from FindObject before.
  TPersistent* FindObject(std::string_view name) const;
  TPersistent& Object(std::string_view name, const std::function<std::unique_ptr<TPersistent>()>& make);

 private:
  struct Value {
    std::string name;
    TFormValue value;
  };
  struct Nested {
    std::string name;
    std::unique_ptr<TPersistent> object;
  };
  std::vector<Value> values_;
  std::vector<Nested> objects_;
};
