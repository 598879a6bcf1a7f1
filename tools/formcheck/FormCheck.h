#pragma once
// The check of one text form file: read it with the registered classes into
// a root (the file's own class when registered, else a form that takes any
// handler name), write it back, read that again and compare the two trees.
// Handler names and references to other forms, which only the program that
// owns the file could resolve, are kept and counted in the message.

#include <string>
#include <string_view>

struct FormCheckResult {
  bool Ok = false;
  // False when the file itself was refused; true when our own output failed
  // to read back or came back different, which is always a fault of ours.
  bool WriteBackFailed = false;
  std::string Message;  // "ok" (with what was not resolved), or the error with its line, or the difference
};

// Registers the label format classes and the checking root; safe to repeat.
void PrepareFormCheck();
// strict: the file itself must come back unchanged (same tree), not only
// our own output.
FormCheckResult CheckTextForm(std::string_view text, bool strict = false);
