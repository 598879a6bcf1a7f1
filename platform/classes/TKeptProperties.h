#pragma once
// Published properties that this system gives no meaning (a form's scroll
// bars, a label's export settings ...), held as a form file gave them, so
// that they are written back unchanged. An object holds one only once a file
// has named such a property of it.
//
// It also holds what a file left out of an object that this system would
// write: the values those properties had once the file was read (a form's
// client size where the file gave its outer size, a frame that another
// version of the report engine leaves out at its own default). They are
// written again only once their value changes.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/classes/TFormTree.h"

class TPersistent;
struct TPropInfo;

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

  // Every value a file gave, in the order it gave them (objects whose
  // properties are not known here).
  template <typename F>
  void ForEach(F f) const {
    for (const Value& v : values_) f(std::string_view(v.name), v.value);
  }

  // The value a property left out by the file had when the file was read, or nullptr.
  const TFormValue* LeftOut(const TPropInfo* prop) const;
  bool HasLeftOut() const { return !leftOut_.empty(); }
  void SetLeftOut(const TPropInfo* prop, TFormValue value);
  void ClearLeftOut() { leftOut_.clear(); }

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
  struct Omitted {
    const TPropInfo* prop;
    TFormValue value;
  };
  std::vector<Omitted> leftOut_;
};
