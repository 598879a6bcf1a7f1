#include "platform/classes/TIniFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QString>
#include <QStringView>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <list>
#include <optional>
#include <thread>
#include <unordered_map>

#include "platform/classes/TStringList.h"
#include "platform/rtl/CodePage.h"
#include "platform/rtl/FileUtils.h"
#include "platform/rtl/StrUtils.h"

namespace {

bool IsBlank(char16_t c) {
  return c == u' ' || c == u'\t' || c == u'\v' || c == u'\f';
}

std::u16string_view TrimView(std::u16string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

// Names match without regard to case: two names are the same name exactly
// when their case-folded forms are equal, which key the look-ups.
std::u16string FoldName(std::u16string_view name) {
  std::u16string folded(name);
  bool ascii = true;
  for (char16_t& c : folded) {
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
    ascii = ascii && c < 0x80;
  }
  if (ascii) return folded;  // the usual names, without a round trip through Qt
  return QStringView(name.data(), static_cast<qsizetype>(name.size())).toString().toCaseFolded().toStdU16String();
}

bool HasBreakOrNul(std::u16string_view s) {
  return s.find_first_of(std::u16string_view(u"\r\n\0", 3)) != std::u16string_view::npos;
}

// The name of a "name=value" line that could be a key; empty for any other line.
std::u16string_view KeyNameOf(std::u16string_view line) {
  const std::u16string_view t = TrimView(line);
  const auto eq = t.find(u'=');
  if (t.empty() || t.front() == u';' || eq == std::u16string_view::npos) return {};
  return TrimView(t.substr(0, eq));
}

// One line of the file. Keys carry their trimmed name and value; every other
// line is kept as it stands.
struct Entry {
  bool isKey = false;
  String name;
  String value;
  String raw;
};

using Lines = std::list<Entry>;

// Lines are a list and keys are found through a hash of their folded names,
// so that reading a file takes time in proportion to its size.
struct Section {
  bool hasHeader = false;
  String name;
  String header;
  Lines entries;
  std::unordered_map<std::u16string, Lines::iterator> keys;  // folded name -> its live key
  std::optional<Lines::iterator> lastKey;

  // Where a new key goes: after the last key, before trailing blank lines and comments.
  Lines::iterator AfterLastKey() { return lastKey ? std::next(*lastKey) : entries.begin(); }

  // The live key of that name: the first one.
  Entry* Find(std::u16string_view key) {
    const auto it = keys.find(FoldName(key));
    return it == keys.end() ? nullptr : &*it->second;
  }

  // Puts the line before `at`; a key must come after every key already there.
  void Insert(Lines::iterator at, Entry entry, const std::u16string& folded = {}) {
    const auto it = entries.insert(at, std::move(entry));
    if (!it->isKey) return;
    keys.emplace(folded, it);
    lastKey = it;
  }

  // Every line of that name goes, the inert repeats too, so the key is gone for good.
  bool EraseLinesNamed(std::u16string_view key) {
    const std::u16string folded = FoldName(key);
    bool removed = false;
    for (auto it = entries.begin(); it != entries.end();) {
      const std::u16string_view name = KeyNameOf(it->raw);
      if (!name.empty() && FoldName(name) == folded) {
        it = entries.erase(it);
        removed = true;
      } else {
        ++it;
      }
    }
    if (!removed) return false;
    keys.erase(folded);
    lastKey.reset();
    for (auto it = entries.begin(); it != entries.end(); ++it)
      if (it->isKey) lastKey = it;
    return true;
  }
};

struct Document {
  TTextEncoding encoding = TTextEncoding::Ansi;
  std::list<Section> sections;  // the first one holds the lines before any header
  std::unordered_map<std::u16string, Section*> headed;  // folded name -> section

  Section* Find(std::u16string_view name) {
    const auto it = headed.find(FoldName(name));
    return it == headed.end() ? nullptr : it->second;
  }

  Section& NewSection(const String& name, const String& header) {
    Section& s = sections.emplace_back(Section{true, name, header, {}, {}, {}});
    headed.emplace(FoldName(name), &s);
    return s;
  }

  void Erase(Section* section) {
    headed.erase(FoldName(section->name));
    sections.remove_if([section](const Section& s) { return &s == section; });
  }

  void Parse(const TStringList& lines) {
    sections.clear();
    headed.clear();
    Section* current = &sections.emplace_back();
    // Lines of a repeated section go after the last key of its first
    // appearance, so that comments before the next section stay there.
    std::optional<Lines::iterator> insertAt;
    for (int i = 0; i < lines.Count(); ++i) {
      const String& line = lines[i];
      const std::u16string_view t = TrimView(line);
      if (!t.empty() && t.front() == u'[') {
        const auto close = t.rfind(u']');
        if (close != std::u16string_view::npos) {
          const String name(TrimView(t.substr(1, close - 1)));
          if (Section* existing = Find(name)) {
            current = existing;
            insertAt = existing->AfterLastKey();
          } else {
            current = &NewSection(name, line);
            insertAt.reset();
          }
          continue;
        }
      }
      Entry e;
      e.raw = line;
      std::u16string folded;
      const std::u16string_view name = KeyNameOf(line);
      // Only the first appearance of a key in a section is a key.
      if (!name.empty() && current->hasHeader) {
        folded = FoldName(name);
        if (!current->keys.contains(folded)) {
          e.isKey = true;
          e.name = String(name);
          e.value = String(TrimView(t.substr(t.find(u'=') + 1)));
        }
      }
      current->Insert(insertAt ? *insertAt : current->entries.end(), std::move(e), folded);
    }
  }

  void Render(TStringList& out) const {
    out.Clear();
    for (const Section& s : sections) {
      if (s.hasHeader) out.Add(s.header);
      for (const Entry& e : s.entries) out.Add(e.raw);
    }
    out.SetEncoding(encoding);
  }

  Section& AddSection(const String& name) {
    // A blank line between the last section and the new one, as written by hand.
    Section* last = nullptr;
    for (Section& s : sections)
      if (s.hasHeader || !s.entries.empty()) last = &s;
    if (last && (last->entries.empty() ? last->hasHeader : !TrimView(last->entries.back().raw).empty()))
      last->Insert(last->entries.end(), Entry{false, String(), String(), String()});
    return NewSection(name, u"[" + name + u"]");
  }
};

String Unquote(const String& value) {
  if (value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'') && value.back() == value.front())
    return value.substr(1, value.size() - 2);
  return value;
}

String Decimal(int value) {
  return Utf8ToUnicode(std::to_string(value));
}

enum class LoadResult { Loaded, Missing, Failed };

// Far above any ini file: a larger one is not read (a file of the size of
// the disk would otherwise take all memory).
constexpr size_t kMaxIniBytes = 8u << 20;

// A file without a byte-order mark is read as doc.encoding says. For a
// change (`forWrite`) a symbolic link at the name counts as a file that
// cannot be read, so that the change is refused: in a shared folder a link
// put there by another user could name any file of the writer's.
LoadResult Load(const String& fileName, Document& doc, bool forWrite = false) {
  struct stat st {};
  const std::string name = UnicodeToUtf8(fileName);
  if ((forWrite ? ::lstat(name.c_str(), &st) : ::stat(name.c_str(), &st)) != 0)
    return (errno == ENOENT || errno == ENOTDIR) ? LoadResult::Missing : LoadResult::Failed;
  TStringList lines;
  try {
    lines.LoadFromBytes(ReadFileBytes(fileName, {.maxBytes = kMaxIniBytes, .refuseLinks = forWrite}),
                        doc.encoding);
  } catch (const Exception&) {
    return LoadResult::Failed;
  }
  doc.encoding = lines.Encoding();
  doc.Parse(lines);
  return LoadResult::Loaded;
}

// The file as it is for reading: anything that cannot be read is empty.
Document ReadDocument(const String& fileName, TTextEncoding withoutMark) {
  Document doc;
  doc.encoding = withoutMark;
  if (Load(fileName, doc) != LoadResult::Loaded) doc.Parse(TStringList());
  return doc;
}

}  // namespace

TIniFile::TIniFile(const String& fileName, TTextEncoding withoutMark)
    : fileName_(fileName), withoutMark_(withoutMark) {}

void TIniFile::WriteError() const {
  throw EIniFileException(u"Unable to write to " + fileName_);
}

namespace {

// Reads the file for a change; a file that exists but cannot be read is not
// replaced, since its content would be lost.
bool LoadForWrite(const String& fileName, Document& doc) {
  switch (Load(fileName, doc, true)) {
    case LoadResult::Loaded:
      return true;
    case LoadResult::Missing:
      doc.Parse(TStringList());
      return true;
    case LoadResult::Failed:
      break;
  }
  return false;
}

bool SaveDocument(const String& fileName, const Document& doc) {
  TStringList lines;
  doc.Render(lines);
  // Read-only files stay, as on Windows; a link is replaced by nothing and
  // written through by nothing.
  return ReplaceFileAtomic(fileName, lines.SaveToBytes(), {.refuseReadOnly = true, .refuseLinks = true}) == 0;
}

// Held for each change of the file, so that the read, the change and the
// replacement are one step for every process that writes it: concurrent
// writers of other keys then lose nothing. The lock is on a file beside the
// ini file, which itself is replaced by every write. A lock that cannot be had
// (no folder, a folder that cannot be written) is passed over: the write then
// fails as it would have. A lock that stays taken beyond kLockWait (another
// user's process holding it, stopped or on purpose) fails the write: the
// window must not wait for ever.
class FileLock {
 public:
  static constexpr std::chrono::milliseconds kLockWait{10000};

  explicit FileLock(const String& fileName) {
    const std::string path = FileNameToSystem(fileName) + ".lock";
    // Never through a link that someone else put in a shared folder, never
    // waiting on a FIFO in its place.
    constexpr int kFlags = O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | kFlags, 0666);
    // Made by another user of a shared folder: reading it is enough to lock it.
    if (fd_ < 0 && errno == EACCES) fd_ = ::open(path.c_str(), O_RDONLY | kFlags);
    if (fd_ < 0) return;
    const auto deadline = std::chrono::steady_clock::now() + kLockWait;
    auto pause = std::chrono::milliseconds(1);
    while (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
      if ((errno != EWOULDBLOCK && errno != EINTR) || std::chrono::steady_clock::now() >= deadline) {
        timedOut_ = errno == EWOULDBLOCK;
        ::close(fd_);
        fd_ = -1;
        return;
      }
      std::this_thread::sleep_for(pause);
      pause = std::min(pause * 2, std::chrono::milliseconds(100));
    }
  }
  ~FileLock() {
    if (fd_ >= 0) ::close(fd_);  // which releases the lock
  }
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

  bool TimedOut() const { return timedOut_; }

 private:
  int fd_ = -1;
  bool timedOut_ = false;
};

enum class ChangeResult { Unchanged, Written, Failed };

// Reads the file, lets `change` edit it (true when there is something to
// write) and replaces it, all under the file's lock.
template <typename Change>
ChangeResult ChangeFile(const String& fileName, TTextEncoding withoutMark, Change&& change) {
  const FileLock lock(fileName);
  if (lock.TimedOut()) return ChangeResult::Failed;
  Document doc;
  doc.encoding = withoutMark;
  if (!LoadForWrite(fileName, doc)) return ChangeResult::Failed;
  if (!change(doc)) return ChangeResult::Unchanged;
  return SaveDocument(fileName, doc) ? ChangeResult::Written : ChangeResult::Failed;
}

bool ValidSection(std::u16string_view section) {
  return !TrimView(section).empty() && !HasBreakOrNul(section);
}

bool ValidKey(std::u16string_view ident) {
  const std::u16string_view t = TrimView(ident);
  return !t.empty() && t.front() != u';' && t.front() != u'[' && t.find(u'=') == std::u16string_view::npos &&
         !HasBreakOrNul(ident);
}

}  // namespace

String TIniFile::ReadString(const String& section, const String& ident, const String& defaultValue) const {
  Document doc = ReadDocument(fileName_, withoutMark_);
  Section* s = doc.Find(TrimView(section));
  Entry* e = s ? s->Find(TrimView(ident)) : nullptr;
  return e ? Unquote(e->value) : defaultValue;
}

void TIniFile::WriteString(const String& section, const String& ident, const String& value) {
  if (!ValidSection(section) || !ValidKey(ident) || HasBreakOrNul(value)) WriteError();
  const String sectionName(TrimView(section));
  const String key(TrimView(ident));
  const ChangeResult result = ChangeFile(fileName_, withoutMark_, [&](Document& doc) {
    Section* s = doc.Find(sectionName);
    if (!s) s = &doc.AddSection(sectionName);
    if (Entry* e = s->Find(key)) {
      if (e->value == value) return false;  // nothing changes, nothing to write
      e->value = value;
      e->raw = e->name + u"=" + value;
    } else {
      // After the last key, so that blank lines and comments before the next section stay there.
      s->Insert(s->AfterLastKey(), Entry{true, key, value, key + u"=" + value}, FoldName(key));
    }
    return true;
  });
  if (result == ChangeResult::Failed) WriteError();
}

int TIniFile::ReadInteger(const String& section, const String& ident, int defaultValue) const {
  // As the class library reads it: the runtime's integer conversion.
  return StrToIntDef(ReadString(section, ident, String()), defaultValue);
}

void TIniFile::WriteInteger(const String& section, const String& ident, int value) {
  WriteString(section, ident, Decimal(value));
}

bool TIniFile::ReadBool(const String& section, const String& ident, bool defaultValue) const {
  return ReadInteger(section, ident, defaultValue ? 1 : 0) != 0;
}

void TIniFile::WriteBool(const String& section, const String& ident, bool value) {
  WriteString(section, ident, value ? u"1" : u"0");
}

void TIniFile::ReadSection(const String& section, TStrings& strings) const {
  Document doc = ReadDocument(fileName_, withoutMark_);
  strings.BeginUpdate();
  strings.Clear();
  if (Section* s = doc.Find(TrimView(section)))
    for (const Entry& e : s->entries)
      if (e.isKey) strings.Add(e.name);
  strings.EndUpdate();
}

void TIniFile::ReadSections(TStrings& strings) const {
  Document doc = ReadDocument(fileName_, withoutMark_);
  strings.BeginUpdate();
  strings.Clear();
  for (const Section& s : doc.sections)
    if (s.hasHeader) strings.Add(s.name);
  strings.EndUpdate();
}

void TIniFile::ReadSectionValues(const String& section, TStrings& strings) const {
  Document doc = ReadDocument(fileName_, withoutMark_);
  strings.BeginUpdate();
  strings.Clear();
  if (Section* s = doc.Find(TrimView(section)))
    for (const Entry& e : s->entries)
      if (e.isKey) strings.Add(e.name + u"=" + Unquote(e.value));
  strings.EndUpdate();
}

void TIniFile::EraseSection(const String& section) {
  const ChangeResult result = ChangeFile(fileName_, withoutMark_, [&](Document& doc) {
    Section* s = doc.Find(TrimView(section));
    if (s) doc.Erase(s);
    return s != nullptr;
  });
  if (result == ChangeResult::Failed) WriteError();
}

void TIniFile::DeleteKey(const String& section, const String& ident) {
  ChangeFile(fileName_, withoutMark_, [&](Document& doc) {
    Section* s = doc.Find(TrimView(section));
    return s && s->EraseLinesNamed(TrimView(ident));
  });
}

bool TIniFile::SectionExists(const String& section) const {
  Document doc = ReadDocument(fileName_, withoutMark_);
  Section* s = doc.Find(TrimView(section));
  if (!s) return false;
  for (const Entry& e : s->entries)
    if (e.isKey) return true;
  return false;
}

bool TIniFile::ValueExists(const String& section, const String& ident) const {
  Document doc = ReadDocument(fileName_, withoutMark_);
  Section* s = doc.Find(TrimView(section));
  return s && s->Find(TrimView(ident));
}
