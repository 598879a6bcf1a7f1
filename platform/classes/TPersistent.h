#pragma once
// Base of every object that can be streamed. The published properties of a
// class live in a table registered by class name (TClassInfo), so ClassName
// is what links an object to its streaming description.

#include <memory>

class TKeptProperties;

class TPersistent {
 public:
  TPersistent() = default;
  TPersistent(const TPersistent&) = delete;
  TPersistent& operator=(const TPersistent&) = delete;
  virtual ~TPersistent() = default;

  virtual const char* ClassName() const { return "TPersistent"; }

  // The published properties without meaning here that a form file gave
  // this object (nullptr when it gave none), kept to be written back.
  const TKeptProperties* Kept() const { return kept_.get(); }
  TKeptProperties* Kept() { return kept_.get(); }
  TKeptProperties& Keep();

 private:
  // Most objects hold none: freeing them costs no call.
  struct KeptDeleter {
    void operator()(TKeptProperties* kept) const;
  };
  std::unique_ptr<TKeptProperties, KeptDeleter> kept_;
};
