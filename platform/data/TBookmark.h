#pragma once
// A remembered record of a data set: GetBookmark takes one, GotoBookmark goes
// back to it, FreeBookmark releases it. An empty bookmark remembers nothing.

#include <cstddef>
#include <cstdint>

class TBookmark {
 public:
  TBookmark() = default;
  bool IsNull() const { return id_ == 0; }
  friend bool operator==(const TBookmark& a, const TBookmark& b) { return a.id_ == b.id_; }

 private:
  friend class TDataSet;
  TBookmark(std::uint64_t id, std::size_t hint) : id_(id), hint_(hint) {}
  std::uint64_t id_ = 0;   // the record's identity, never reused within a data set
  std::size_t hint_ = 0;   // where the record stood when taken; checked first
};
