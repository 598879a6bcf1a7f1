#pragma once
// Lines of text, each with an attached object, as the class library's string
// lists. TStrings gives everything that is built on the few storage
// primitives; TStringList (and list-like controls) supply the storage.
//
// Lines are UTF-16 (`String`): list files may carry any Unicode text behind a
// byte-order mark. AnsiString overloads convert on the way in.
//
// Attached objects are `TPersistent*` and are never owned by the list: the
// list neither frees them nor follows their lifetime. Code that needs a kind
// of object back checks it with dynamic_cast (a list of lists, say).

#include <string>
#include <string_view>

#include "platform/classes/TPersistent.h"
#include "platform/rtl/AnsiString.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/UnicodeString.h"

// Index out of range, a duplicate refused, an operation a sorted list forbids.
class EStringListError : public Exception {
 public:
  using Exception::Exception;
};

// How the lines are stored in a file. LoadFromFile sets it from the byte-order
// mark it finds; SaveToFile writes it (with its mark, for the Unicode forms).
enum class TTextEncoding { Ansi, Utf8, Utf16LE, Utf16BE };

class TStrings : public TPersistent {
 public:
  TStrings() = default;
  ~TStrings() override = default;

  const char* ClassName() const override { return "TStrings"; }

  // --- storage primitives -------------------------------------------------
  virtual int Count() const = 0;
  // Index must lie in 0..Count()-1, else EStringListError.
  virtual String Strings(int index) const = 0;
  virtual void SetStrings(int index, const String& text) = 0;
  virtual TPersistent* Objects(int index) const = 0;
  virtual void SetObjects(int index, TPersistent* object) = 0;
  // Index may be Count() (append).
  virtual void InsertObject(int index, const String& text, TPersistent* object) = 0;
  virtual void Delete(int index) = 0;
  virtual void Clear() = 0;

  // --- adding and finding -------------------------------------------------
  // Returns the index of the new line (a sorted list may refuse or place it).
  virtual int AddObject(const String& text, TPersistent* object);
  int Add(const String& text) { return AddObject(text, nullptr); }
  int Add(const AnsiString& text) { return AddObject(text.ToUnicode(), nullptr); }
  int AddObject(const AnsiString& text, TPersistent* object) { return AddObject(text.ToUnicode(), object); }
  void Insert(int index, const String& text) { InsertObject(index, text, nullptr); }
  void Insert(int index, const AnsiString& text) { InsertObject(index, text.ToUnicode(), nullptr); }
  void AddStrings(const TStrings& other);
  // Replaces the lines and objects with those of `other`.
  virtual void Assign(const TStrings& other);
  void Exchange(int index1, int index2);

  // Index of the first line equal to `text` (without regard to case unless
  // the list says otherwise), -1 when absent.
  virtual int IndexOf(const String& text) const;
  int IndexOf(const AnsiString& text) const { return IndexOf(text.ToUnicode()); }
  int IndexOfObject(const TPersistent* object) const;

  // --- name=value lines ---------------------------------------------------
  // The text before the first '=' of line `index`; empty when the line has none.
  String Names(int index) const;
  // The text after the first '=' of line `index`; empty when the line has none.
  String ValueFromIndex(int index) const;
  // Index of the first line whose name equals `name` (case as IndexOf), -1 when absent.
  int IndexOfName(const String& name) const;
  int IndexOfName(const AnsiString& name) const { return IndexOfName(name.ToUnicode()); }
  // Value of the first line named `name`; empty when absent.
  String Values(const String& name) const;
  String Values(const AnsiString& name) const { return Values(name.ToUnicode()); }
  // Replaces the value of the first line named `name`, adds "name=value" when
  // there is none; an empty value deletes the line.
  void SetValues(const String& name, const String& value);
  void SetValues(const AnsiString& name, const AnsiString& value) {
    SetValues(name.ToUnicode(), value.ToUnicode());
  }

  // --- whole text ---------------------------------------------------------
  // Every line followed by LineBreak().
  String Text() const;
  // Clears, then one line per line of `text`; CR LF, LF and CR all end a line,
  // and a break at the very end adds no empty line.
  void SetText(std::u16string_view text);
  // Lines separated by commas; a line holding a blank, comma, quote or
  // control character is quoted with '"', inner quotes doubled.
  String CommaText() const;
  // Reads such a text back; outside quotes blanks separate lines too.
  void SetCommaText(std::u16string_view text);

  const String& LineBreak() const { return lineBreak_; }
  void SetLineBreak(const String& lineBreak) { lineBreak_ = lineBreak; }

  // --- files and bytes ----------------------------------------------------
  // A UTF-8 or UTF-16 (LE or BE) byte-order mark selects that encoding, else
  // the bytes are `withoutMark` (ANSI or UTF-8). Sets Encoding() to what was found.
  void LoadFromBytes(std::string_view bytes, TTextEncoding withoutMark = TTextEncoding::Ansi);
  // The text in Encoding(), with its byte-order mark for the Unicode forms.
  std::string SaveToBytes() const;
  // Raises EFOpenError ("Cannot open file \"<path>\". <reason>") when the file
  // is missing or cannot be read; the list is unchanged then.
  void LoadFromFile(const String& fileName, TTextEncoding withoutMark = TTextEncoding::Ansi);
  void LoadFromFile(const AnsiString& fileName) { LoadFromFile(fileName.ToUnicode()); }
  // Writes the whole text to a temporary file beside the target and renames it
  // over the target, so a failed save leaves the old file whole. Raises
  // EFCreateError ("Cannot create file \"<path>\". <reason>") on failure; a file
  // without write permission counts as a failure.
  void SaveToFile(const String& fileName) const;
  void SaveToFile(const AnsiString& fileName) const { SaveToFile(fileName.ToUnicode()); }

  TTextEncoding Encoding() const { return encoding_; }
  void SetEncoding(TTextEncoding encoding) { encoding_ = encoding; }

  // Batches of changes: list-like controls may defer their repaint.
  void BeginUpdate();
  void EndUpdate();
  int UpdateCount() const { return updateCount_; }

  // The class library's case-insensitive and case-sensitive comparisons:
  // linguistic order of the process locale (root order under the C locale);
  // texts compare equal only when they differ at most in letter case
  // (CompareText) or not at all (CompareStr).
  static int CompareText(std::u16string_view a, std::u16string_view b);
  static int CompareStr(std::u16string_view a, std::u16string_view b);
  // CompareText(a, b) == 0.
  static bool SameText(std::u16string_view a, std::u16string_view b);

 protected:
  // The order of a sorted list; TStringList follows its CaseSensitive.
  virtual int CompareStrings(std::u16string_view a, std::u16string_view b) const { return CompareText(a, b); }
  // CompareStrings(a, b) == 0, without the cost of the linguistic order: what IndexOf and IndexOfName use.
  virtual bool SameStrings(std::u16string_view a, std::u16string_view b) const { return SameText(a, b); }
  // Called when the first BeginUpdate starts and the last EndUpdate ends a batch.
  virtual void SetUpdateState(bool /*updating*/) {}
  [[noreturn]] static void IndexError(int index);

 private:
  String lineBreak_ = u"\r\n";
  TTextEncoding encoding_ = TTextEncoding::Ansi;
  int updateCount_ = 0;
};
