#pragma once
// The check of one text form file: read it with the registered classes into
// a root (the file's own class when registered, else a stand-in that takes
// any handler name), write it back as the system would save it, read that
// again, and compare every value the file gave with the value written. A
// value the file gave may be left out only where reading the written text
// gives it back (a default); nothing may be added. Handler names and
// references to other forms, which only the program that owns the file could
// resolve, are kept and counted in the message.

#include <string>
#include <string_view>

struct FormCheckResult {
  bool Ok = false;
  // False when the file itself was refused; true when our own output failed
  // to read back or came back different, which is always a fault of ours.
  bool WriteBackFailed = false;
  // A value read from the file would be saved as another, left out, or a
  // value would be added that the file did not have.
  bool ValueChanged = false;
  std::string Message;  // "ok" (with what was not resolved), or the error with its line, or the difference
};

// Registers the label format classes and the checking root; safe to repeat.
void PrepareFormCheck();
// strict: the file itself must also come back unchanged (same tree: the
// same properties in the same order), not only its values.
FormCheckResult CheckTextForm(std::string_view text, bool strict = false);
// The text the system saves for a file once it has read it.
struct SavedTextForm {
  bool Ok = false;
  std::string Text;     // the whole text, when Ok
  std::string Message;  // the error with its line, when not
};
SavedTextForm SaveTextForm(std::string_view text);
