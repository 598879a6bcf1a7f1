#pragma once
// Ini files with the semantics of the Windows private-profile functions, on
// which the class library's TIniFile is built:
// - section and key names match without regard to letter case, and blanks
//   around them (and around values) are not part of them;
// - keys stay in the order in which they were first written; a new key goes
//   after the last key of its section, a new section at the end of the file;
// - nothing is cached: every read reads the file, every write rewrites it at
//   once, atomically (whole new content beside it, then a rename);
// - each write reads, changes and replaces the file under an advisory lock on
//   the file's name plus ".lock" beside it, so that processes writing other
//   keys of the same file at once keep every key; reads take no lock; a lock
//   that another process keeps for more than ten seconds fails the write;
// - a missing (or unreadable) file, section or key reads as the default; only
//   regular files of at most 8 MiB are read (a FIFO, a device or a larger
//   file is unreadable);
// - a write that cannot be made raises EIniFileException "Unable to write to <file>";
//   a symbolic link in the file's place is neither written through nor
//   replaced: the write fails (ini files live in folders other users may write);
// - the file is ANSI (Windows-1252); a file that starts with a UTF-8 or UTF-16
//   byte-order mark is read in, and written back in, that encoding; a settings
//   file of this system's own may be UTF-8 without a mark (withoutMark), and
//   is then written back as UTF-8 with its mark.
//
// Reading is tolerant, never fails and never reads out of bounds:
// - blank lines, comment lines (';' first) and lines that are neither a section
//   header nor "name=value" (no '=', or an empty name) are no keys; they are
//   kept as they stand when the file is rewritten;
// - a section header is '[' up to the last ']' of the line; text after it is ignored;
// - lines before the first section header belong to no section;
// - a section that appears again is merged into its first appearance: its keys
//   are read as keys of the first one, and a rewrite moves them under it;
// - a key that appears twice in a section reads as its first appearance; the
//   later one stays in the file but is no key, until DeleteKey removes both;
// - a value enclosed in a pair of matching quotes (" or ') reads without them.
//
// Writes refuse (EIniFileException) what could not be read back as written: an
// empty section or key name, a key holding '=' or starting with ';' or '[',
// and any name or value holding a line break or a NUL.

#include "platform/classes/TPersistent.h"
#include "platform/classes/TStrings.h"
#include "platform/rtl/AnsiString.h"
#include "platform/rtl/UnicodeString.h"

class TIniFile : public TPersistent {
 public:
  // The file is not touched until the first read or write. A file without a
  // byte-order mark is in `withoutMark`: ANSI or UTF-8.
  explicit TIniFile(const String& fileName, TTextEncoding withoutMark = TTextEncoding::Ansi);
  explicit TIniFile(const AnsiString& fileName) : TIniFile(fileName.ToUnicode()) {}
  ~TIniFile() override = default;

  const char* ClassName() const override { return "TIniFile"; }
  const String& FileName() const { return fileName_; }

  String ReadString(const String& section, const String& ident, const String& defaultValue) const;
  void WriteString(const String& section, const String& ident, const String& value);
  // The value as StrToIntDef reads it (decimal, or hexadecimal after "$" or
  // "0x"); anything else gives the default.
  int ReadInteger(const String& section, const String& ident, int defaultValue) const;
  void WriteInteger(const String& section, const String& ident, int value);
  // A number other than 0 is true; written as "1" or "0".
  bool ReadBool(const String& section, const String& ident, bool defaultValue) const;
  void WriteBool(const String& section, const String& ident, bool value);

  // Each clears `strings` first. Names as the file spells them, in file order.
  void ReadSection(const String& section, TStrings& strings) const;
  void ReadSections(TStrings& strings) const;
  // "name=value" lines, values as ReadString gives them.
  void ReadSectionValues(const String& section, TStrings& strings) const;

  // Removes the section and its keys; raises when the file cannot be rewritten.
  void EraseSection(const String& section);
  // Removes the key; a removal that cannot be made is passed over in silence.
  void DeleteKey(const String& section, const String& ident);

  // True when the section holds at least one key (as the class library has it).
  bool SectionExists(const String& section) const;
  bool ValueExists(const String& section, const String& ident) const;

  // Every write is already in the file; kept for callers written against the class library.
  void UpdateFile() {}

 private:
  [[noreturn]] void WriteError() const;

  String fileName_;
  TTextEncoding withoutMark_ = TTextEncoding::Ansi;
};
