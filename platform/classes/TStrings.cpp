/*
 * Provides the line-list behaviour shared by string lists, built on the Count, Strings, Objects
 * and edit primitives that a subclass supplies: name=value access, line, comma and byte forms of
 * the text, file loading and saving, and the class library's comparisons. Comparisons use two
 * process-wide collators, while a case-folded code-unit compare decides equality and breaks ties.
 * Bulk edits sit inside BeginUpdate and EndUpdate, whose nesting counter calls SetUpdateState only
 * for the outermost pair. Loading records the byte-order mark it found, so saving writes the same
 * encoding back.
 */
#include "platform/classes/TStrings.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCollator>
#include <QLocale>
#include <QStringView>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "platform/rtl/CodePage.h"
#include "platform/rtl/FileUtils.h"

namespace fs = std::filesystem;

namespace {

// One collator per case mode for the life of the process: creating one is dear.
QCollator& Collator(bool caseSensitive) {
  auto make = [](bool sensitive) {
    QLocale locale;
    // The C locale would give plain code-unit order, so "á" after "z"; the
    // root order keeps accented letters beside their base letters.
    if (locale.language() == QLocale::C) locale = QLocale(QLocale::English, QLocale::UnitedStates);
    QCollator c(locale);
    c.setCaseSensitivity(sensitive ? Qt::CaseSensitive : Qt::CaseInsensitive);
    return c;
  };
  // Function-local statics: both collators are built on the first call, whichever mode it asks
  // for, and are reused from then on.
  static QCollator insensitive = make(false);
  static QCollator sensitive = make(true);
  return caseSensitive ? sensitive : insensitive;
}

// The view does not own its code units, so the source must outlive it.
QStringView View(std::u16string_view s) {
  return QStringView(s.data(), static_cast<qsizetype>(s.size()));
}

// Reduces any compare result to its sign: Sign(-7) is -1, Sign(0) is 0.
int Sign(int v) {
  return (v > 0) - (v < 0);
}

// Pairs bytes into code units without checking surrogates; the caller has already removed any
// byte-order mark. Example: little-endian bytes 0x41, 0x00 give u'A'.
UnicodeString Utf16ToUnicode(std::string_view bytes, bool bigEndian) {
  UnicodeString out;
  out.reserve(bytes.size() / 2);
  // An odd last byte is no character and is left out.
  for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
    const auto b0 = static_cast<unsigned char>(bytes[i]);
    const auto b1 = static_cast<unsigned char>(bytes[i + 1]);
    out.push_back(static_cast<char16_t>(bigEndian ? (b0 << 8 | b1) : (b1 << 8 | b0)));
  }
  return out;
}

// A byte-order mark is written first, so even an empty text gives two bytes; the reserve counts
// them.
std::string UnicodeToUtf16(std::u16string_view text, bool bigEndian) {
  std::string out;
  out.reserve(text.size() * 2 + 2);
  const char16_t bom = 0xFEFF;
  auto put = [&](char16_t c) {
    const char hi = static_cast<char>(c >> 8);
    const char lo = static_cast<char>(c & 0xFF);
    if (bigEndian) {
      out.push_back(hi);
      out.push_back(lo);
    } else {
      out.push_back(lo);
      out.push_back(hi);
    }
  };
  put(bom);
  for (char16_t c : text) put(c);
  return out;
}

// File names reach the file system as UTF-8.
fs::path ToPath(const String& fileName) {
  return fs::path(UnicodeToUtf8(fileName));
}

String PathText(const fs::path& p) {
  return Utf8ToUnicode(p.string());
}

String AbsoluteText(const fs::path& p) {
  std::error_code ec;
  // The full name, as the class library reports it.
  const fs::path abs = fs::absolute(p, ec).lexically_normal();
  return PathText(ec ? p : abs);
}

String ErrnoText(int err) {
  return Utf8ToUnicode(std::strerror(err));
}

// Reads a whole file; returns 0 or the errno of the failure.
int ReadWholeFile(const fs::path& path, std::string& out) {
  // Without blocking on a pipe; only regular files are read (a device could
  // give bytes without end).
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  // When open fails, its errno is returned as it is.
  if (fd < 0) return errno;
  struct stat st {};
  // If fstat fails, st stays zeroed, which is not a directory, so EINVAL is reported.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    const int err = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
    ::close(fd);
    return err;
  }
  std::string bytes;
  // The size is only a hint: the loop reads until end of file, so a file that changes size
  // meanwhile is read as it now is.
  bytes.reserve(static_cast<size_t>(st.st_size));
  char buffer[65536];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0) {
      // An interrupted read is retried.
      if (errno == EINTR) continue;
      const int err = errno;
      ::close(fd);
      return err;
    }
    if (n == 0) break;
    bytes.append(buffer, static_cast<size_t>(n));
  }
  ::close(fd);
  // out changes only on success.
  out = std::move(bytes);
  return 0;
}

// An empty string needs no quotes here; CommaText handles a lone empty line itself.
bool NeedsQuotes(std::u16string_view s) {
  for (char16_t c : s)
    if (c <= u' ' || c == u'"' || c == u',') return true;
  return false;
}

}  // namespace

// The lengths must match first, so only texts that are equal code unit by code unit after case
// folding count as the same.
bool TStrings::SameText(std::u16string_view a, std::u16string_view b) {
  return a.size() == b.size() && View(a).compare(View(b), Qt::CaseInsensitive) == 0;
}

int TStrings::CompareText(std::u16string_view a, std::u16string_view b) {
  // Texts that differ in letter case alone are the same text, and only those:
  // the collator ignores some characters altogether, and then the plain
  // case-insensitive order decides.
  const int folded = Sign(View(a).compare(View(b), Qt::CaseInsensitive));
  if (folded == 0) return 0;
  // Example: for "a" and "B" the folded compare is nonzero, and the collator puts a before B, so
  // the result is -1.
  const int c = Sign(Collator(false).compare(View(a), View(b)));
  return c != 0 ? c : folded;
}

// Identical texts give 0. Otherwise the collator decides, and code-unit order breaks its ties, so
// distinct texts never compare equal.
int TStrings::CompareStr(std::u16string_view a, std::u16string_view b) {
  if (a == b) return 0;
  const int c = Sign(Collator(true).compare(View(a), View(b)));
  return c != 0 ? c : Sign(View(a).compare(View(b), Qt::CaseSensitive));
}

// Always throws; the message carries the bad index, so -1 gives "(-1)".
void TStrings::IndexError(int index) {
  throw EStringListError(u"List index out of bounds (" + Utf8ToUnicode(std::to_string(index)) + u")");
}

// Appends through InsertObject at Count(), so any rule a subclass puts on InsertObject applies
// here too.
int TStrings::AddObject(const String& text, TPersistent* object) {
  const int index = Count();
  InsertObject(index, text, object);
  return index;
}

void TStrings::AddStrings(const TStrings& other) {
  // When a list adds itself, the count is taken first so only the original lines are copied: a, b
  // becomes a, b, a, b.
  if (&other == this) {
    const int n = Count();
    for (int i = 0; i < n; ++i) AddObject(Strings(i), Objects(i));
    return;
  }
  // Lines go through AddObject, so a sorted target puts each one in its place.
  BeginUpdate();
  for (int i = 0; i < other.Count(); ++i) AddObject(other.Strings(i), other.Objects(i));
  EndUpdate();
}

void TStrings::Assign(const TStrings& other) {
  if (&other == this) return;
  BeginUpdate();
  Clear();
  // Line break and encoding are copied before the lines. The nested BeginUpdate inside AddStrings
  // only raises the counter.
  lineBreak_ = other.lineBreak_;
  encoding_ = other.encoding_;
  AddStrings(other);
  EndUpdate();
}

void TStrings::Exchange(int index1, int index2) {
  // Both indexes are checked before anything changes, so a bad index leaves the list intact.
  if (index1 < 0 || index1 >= Count()) IndexError(index1);
  if (index2 < 0 || index2 >= Count()) IndexError(index2);
  const String s1 = Strings(index1);
  TPersistent* o1 = Objects(index1);
  // The swap goes through SetStrings, so a list that refuses SetStrings refuses Exchange as well.
  SetStrings(index1, Strings(index2));
  SetObjects(index1, Objects(index2));
  SetStrings(index2, s1);
  SetObjects(index2, o1);
}

int TStrings::IndexOf(const String& text) const {
  // A linear scan; SameStrings decides whether case matters.
  for (int i = 0; i < Count(); ++i)
    if (SameStrings(Strings(i), text)) return i;
  return -1;
}

int TStrings::IndexOfObject(const TPersistent* object) const {
  for (int i = 0; i < Count(); ++i)
    if (Objects(i) == object) return i;
  return -1;
}

// The name is the text before the first '='. A line without one has an empty name, and "a=b=c"
// gives "a".
String TStrings::Names(int index) const {
  const String line = Strings(index);
  const auto eq = line.find(u'=');
  return eq == String::npos ? String() : line.substr(0, eq);
}

// The value is everything after the first '=', so "a=b=c" gives "b=c".
String TStrings::ValueFromIndex(int index) const {
  const String line = Strings(index);
  const auto eq = line.find(u'=');
  return eq == String::npos ? String() : line.substr(eq + 1);
}

int TStrings::IndexOfName(const String& name) const {
  for (int i = 0; i < Count(); ++i) {
    const String line = Strings(i);
    const auto eq = line.find(u'=');
    // A line with no '=' never matches, even when the whole line equals name.
    if (eq != String::npos && SameStrings(std::u16string_view(line).substr(0, eq), name)) return i;
  }
  return -1;
}

String TStrings::Values(const String& name) const {
  const int i = IndexOfName(name);
  return i < 0 ? String() : ValueFromIndex(i);
}

void TStrings::SetValues(const String& name, const String& value) {
  const int i = IndexOfName(name);
  // An empty value removes the line rather than storing "name=". Otherwise the first matching line
  // is rewritten using the name as given here, or a new line is added.
  if (value.empty()) {
    if (i >= 0) Delete(i);
    return;
  }
  if (i >= 0)
    SetStrings(i, name + u"=" + value);
  else
    Add(name + u"=" + value);
}

// Every line, the last included, is followed by the line break: a and b with CR LF give
// "a\r\nb\r\n".
String TStrings::Text() const {
  String out;
  for (int i = 0; i < Count(); ++i) {
    out += Strings(i);
    out += lineBreak_;
  }
  return out;
}

// The lines are replaced inside one update. A break at the very end adds no empty line, so
// "a\r\nb\r\n" gives a, b, while "a\n\nb" gives a, an empty line, b.
void TStrings::SetText(std::u16string_view text) {
  BeginUpdate();
  Clear();
  size_t start = 0;
  const size_t n = text.size();
  while (start < n) {
    size_t end = start;
    while (end < n && text[end] != u'\r' && text[end] != u'\n') ++end;
    Add(String(text.substr(start, end - start)));
    // CR LF is one break; a lone CR or LF is one too.
    if (end < n) end += (text[end] == u'\r' && end + 1 < n && text[end + 1] == u'\n') ? 2 : 1;
    start = end;
  }
  EndUpdate();
}

String TStrings::CommaText() const {
  // A lone empty line becomes a quoted empty string, so that reading it back yields one line
  // rather than none. An empty list gives empty text.
  if (Count() == 1 && Strings(0).empty()) return u"\"\"";
  String out;
  for (int i = 0; i < Count(); ++i) {
    if (i > 0) out += u',';
    const String s = Strings(i);
    if (!NeedsQuotes(s)) {
      out += s;
      continue;
    }
    out += u'"';
    // Quotes inside a line are doubled, so say "x" becomes "say ""x""".
    for (char16_t c : s) {
      if (c == u'"') out += u'"';
      out += c;
    }
    out += u'"';
  }
  return out;
}

void TStrings::SetCommaText(std::u16string_view text) {
  BeginUpdate();
  Clear();
  size_t p = 0;
  const size_t n = text.size();
  // A blank is any code unit up to space. Leading blanks and the blanks around commas are dropped.
  auto blank = [&](size_t at) { return at < n && text[at] <= u' '; };
  while (blank(p)) ++p;
  while (p < n) {
    String item;
    // In a quoted item a doubled quote gives one quote and a lone quote ends the item; a quote
    // that is never closed takes the rest of the text.
    if (text[p] == u'"') {
      ++p;
      while (p < n) {
        if (text[p] == u'"') {
          if (p + 1 < n && text[p + 1] == u'"') {
            item += u'"';
            p += 2;
            continue;
          }
          ++p;
          break;
        }
        item += text[p++];
      }
    } else {
      // An unquoted item ends at a blank or a comma, so "a b" gives two lines, and "a,,b" gives a,
      // an empty line, b.
      const size_t from = p;
      while (p < n && text[p] > u' ' && text[p] != u',') ++p;
      item.assign(text.substr(from, p - from));
    }
    Add(item);
    while (blank(p)) ++p;
    if (p < n && text[p] == u',') {
      // A trailing comma means one more empty item, which the loop would otherwise never reach:
      // "a," gives a and an empty line.
      if (p + 1 == n) Add(String());
      do ++p;
      while (blank(p));
    }
  }
  EndUpdate();
}

// A byte-order mark takes precedence over withoutMark and is stripped. Bytes without a mark are
// read as UTF-8 only when withoutMark is Utf8; any other value means ANSI.
void TStrings::LoadFromBytes(std::string_view bytes, TTextEncoding withoutMark) {
  auto starts = [&](std::string_view bom) { return bytes.substr(0, bom.size()) == bom; };
  TTextEncoding encoding = TTextEncoding::Ansi;
  String text;
  if (starts("\xEF\xBB\xBF")) {
    encoding = TTextEncoding::Utf8;
    text = Utf8ToUnicode(bytes.substr(3));
  } else if (starts("\xFF\xFE")) {
    encoding = TTextEncoding::Utf16LE;
    text = Utf16ToUnicode(bytes.substr(2), false);
  } else if (starts("\xFE\xFF")) {
    encoding = TTextEncoding::Utf16BE;
    text = Utf16ToUnicode(bytes.substr(2), true);
  } else if (withoutMark == TTextEncoding::Utf8) {
    encoding = TTextEncoding::Utf8;
    text = Utf8ToUnicode(bytes);
  } else {
    text = AnsiToUnicode(bytes);
  }
  SetText(text);
  // Set after SetText, so the encoding found is the one SaveToBytes will write.
  encoding_ = encoding;
}

// UTF-8 and both UTF-16 forms are written with their byte-order mark and ANSI without one, so a
// loaded file is saved in its own form.
std::string TStrings::SaveToBytes() const {
  const String text = Text();
  switch (encoding_) {
    case TTextEncoding::Utf8:
      return "\xEF\xBB\xBF" + UnicodeToUtf8(text);
    case TTextEncoding::Utf16LE:
      return UnicodeToUtf16(text, false);
    case TTextEncoding::Utf16BE:
      return UnicodeToUtf16(text, true);
    case TTextEncoding::Ansi:
      break;
  }
  return UnicodeToAnsi(text);
}

void TStrings::LoadFromFile(const String& fileName, TTextEncoding withoutMark) {
  const fs::path path = ToPath(fileName);
  std::string bytes;
  // When reading fails, EFOpenError names the absolute path and the system's error text, and the
  // list is left unchanged.
  if (const int err = ReadWholeFile(path, bytes))
    throw EFOpenError(u"Cannot open file \"" + AbsoluteText(path) + u"\". " + ErrnoText(err));
  LoadFromBytes(bytes, withoutMark);
}

void TStrings::SaveToFile(const String& fileName) const {
  const fs::path path = ToPath(fileName);
  // Read-only files stay, as on Windows; through a link its file is replaced.
  const AtomicWriteOptions options{.refuseReadOnly = true, .followLinks = true};
  // The whole content is built before the file is replaced, and a nonzero result is taken as an
  // errno.
  if (const int err = ReplaceFileAtomic(PathText(path), SaveToBytes(), options))
    throw EFCreateError(u"Cannot create file \"" + AbsoluteText(path) + u"\". " + ErrnoText(err));
}

void TStrings::BeginUpdate() {
  // Only the outermost BeginUpdate and EndUpdate pair calls SetUpdateState.
  if (updateCount_++ == 0) SetUpdateState(true);
}

void TStrings::EndUpdate() {
  // An EndUpdate with no open update is ignored, so the counter never drops below zero.
  if (updateCount_ > 0 && --updateCount_ == 0) SetUpdateState(false);
}
