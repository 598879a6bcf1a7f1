#pragma once
// Base of every object that can be streamed. The published properties of a
// class live in a table registered by class name (TClassInfo), so ClassName
// is what links an object to its streaming description.

class TPersistent {
 public:
  TPersistent() = default;
  TPersistent(const TPersistent&) = delete;
  TPersistent& operator=(const TPersistent&) = delete;
  virtual ~TPersistent() = default;

  virtual const char* ClassName() const { return "TPersistent"; }
};
