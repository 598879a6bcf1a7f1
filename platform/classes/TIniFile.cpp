#include "platform/classes/TIniFile.h"

#include <sys/stat.h>

#include <QStringView>
#include <cerrno>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/classes/TStringList.h"
#include "platform/rtl/CodePage.h"

namespace {

bool IsBlank(char16_t c) {
  return c == u' ' || c == u'\t' || c == u'\v' || c == u'\f';
}

std::u16string_view TrimView(std::u16string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

bool SameName(std::u16string_view a, std::u16string_view b) {
  return QStringView(a.data(), static_cast<qsizetype>(a.size()))
             .compare(QStringView(b.data(), static_cast<qsizetype>(b.size())), Qt::CaseInsensitive) == 0;
}

bool HasBreakOrNul(std::u16string_view s) {
  return s.find_first_of(std::u16string_view(u"\r\n\0", 3)) != std::u16string_view::npos;
}

// One line of the file. Keys carry their trimmed name and value; every other
// line is kept as it stands.
struct Entry {
  bool isKey = false;
  String name;
  String value;
  String raw;
};

struct Section {
  bool hasHeader = false;
  String name;
  String header;
  std::vector<Entry> entries;

  // Where a new key goes: after the last key, before trailing blank lines and comments.
  size_t AfterLastKey() const {
    size_t at = 0;
    for (size_t i = 0; i < entries.size(); ++i)
      if (entries[i].isKey) at = i + 1;
    return at;
  }

  // The live key of that name: the first one.
  Entry* Find(std::u16string_view key) {
    for (Entry& e : entries)
      if (e.isKey && SameName(e.name, key)) return &e;
    return nullptr;
  }
};

struct Document {
  TTextEncoding encoding = TTextEncoding::Ansi;
  std::vector<Section> sections;  // the first one holds the lines before any header

  Section* Find(std::u16string_view name) {
    for (Section& s : sections)
      if (s.hasHeader && SameName(s.name, name)) return &s;
    return nullptr;
  }

  void Parse(const TStringList& lines) {
    sections.clear();
    sections.emplace_back();
    size_t current = 0;
    // Lines of a repeated section go after the last key of its first
    // appearance, so that comments before the next section stay there.
    std::optional<size_t> insertAt;
    for (int i = 0; i < lines.Count(); ++i) {
      const String& line = lines[i];
      const std::u16string_view t = TrimView(line);
      if (!t.empty() && t.front() == u'[') {
        const auto close = t.rfind(u']');
        if (close != std::u16string_view::npos) {
          const String name(TrimView(t.substr(1, close - 1)));
          if (Section* existing = Find(name)) {
            current = static_cast<size_t>(existing - sections.data());
            insertAt = existing->AfterLastKey();
          } else {
            sections.push_back(Section{true, name, line, {}});
            current = sections.size() - 1;
            insertAt.reset();
          }
          continue;
        }
      }
      Entry e;
      e.raw = line;
      const auto eq = t.find(u'=');
      if (!t.empty() && t.front() != u';' && eq != std::u16string_view::npos) {
        const std::u16string_view name = TrimView(t.substr(0, eq));
        // Only the first appearance of a key in a section is a key.
        if (!name.empty() && sections[current].hasHeader && !sections[current].Find(name)) {
          e.isKey = true;
          e.name = String(name);
          e.value = String(TrimView(t.substr(eq + 1)));
        }
      }
      std::vector<Entry>& entries = sections[current].entries;
      if (insertAt)
        entries.insert(entries.begin() + static_cast<std::ptrdiff_t>((*insertAt)++), std::move(e));
      else
        entries.push_back(std::move(e));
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
      last->entries.push_back(Entry{false, String(), String(), String()});
    sections.push_back(Section{true, name, u"[" + name + u"]", {}});
    return sections.back();
  }
};

String Unquote(const String& value) {
  if (value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'') && value.back() == value.front())
    return value.substr(1, value.size() - 2);
  return value;
}

std::optional<int> ParseInteger(std::u16string_view s) {
  s = TrimView(s);
  bool negative = false;
  if (!s.empty() && (s.front() == u'+' || s.front() == u'-')) {
    negative = s.front() == u'-';
    s.remove_prefix(1);
  }
  int base = 10;
  if (!s.empty() && s.front() == u'$') {
    base = 16;
    s.remove_prefix(1);
  } else if (s.size() > 2 && s[0] == u'0' && (s[1] == u'x' || s[1] == u'X')) {
    base = 16;
    s.remove_prefix(2);
  }
  if (s.empty()) return std::nullopt;
  std::uint64_t v = 0;
  for (char16_t c : s) {
    int d = -1;
    if (c >= u'0' && c <= u'9')
      d = c - u'0';
    else if (base == 16 && c >= u'a' && c <= u'f')
      d = c - u'a' + 10;
    else if (base == 16 && c >= u'A' && c <= u'F')
      d = c - u'A' + 10;
    if (d < 0) return std::nullopt;
    v = v * static_cast<std::uint64_t>(base) + static_cast<std::uint64_t>(d);
    if (v > 0xFFFFFFFFull) return std::nullopt;
  }
  if (base == 10) {
    if (v > (negative ? 2147483648ull : 2147483647ull)) return std::nullopt;
    const auto signedValue = static_cast<std::int64_t>(v);
    return static_cast<int>(negative ? -signedValue : signedValue);
  }
  // Hexadecimal takes all 32 bits, so $FFFFFFFF is -1.
  const auto bits = static_cast<std::uint32_t>(v);
  return static_cast<int>(negative ? 0u - bits : bits);
}

String Decimal(int value) {
  return Utf8ToUnicode(std::to_string(value));
}

enum class LoadResult { Loaded, Missing, Failed };

LoadResult Load(const String& fileName, Document& doc) {
  struct stat st {};
  if (::stat(UnicodeToUtf8(fileName).c_str(), &st) != 0)
    return (errno == ENOENT || errno == ENOTDIR) ? LoadResult::Missing : LoadResult::Failed;
  TStringList lines;
  try {
    lines.LoadFromFile(fileName);
  } catch (const Exception&) {
    return LoadResult::Failed;
  }
  doc.encoding = lines.Encoding();
  doc.Parse(lines);
  return LoadResult::Loaded;
}

// The file as it is for reading: anything that cannot be read is empty.
Document ReadDocument(const String& fileName) {
  Document doc;
  if (Load(fileName, doc) != LoadResult::Loaded) doc.Parse(TStringList());
  return doc;
}

}  // namespace

TIniFile::TIniFile(const String& fileName) : fileName_(fileName) {}

void TIniFile::WriteError() const {
  throw EIniFileException(u"Unable to write to " + fileName_);
}

namespace {

// Reads the file for a change; a file that exists but cannot be read is not
// replaced, since its content would be lost.
bool LoadForWrite(const String& fileName, Document& doc) {
  switch (Load(fileName, doc)) {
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
  try {
    lines.SaveToFile(fileName);
  } catch (const Exception&) {
    return false;
  }
  return true;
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
  Document doc = ReadDocument(fileName_);
  Section* s = doc.Find(TrimView(section));
  Entry* e = s ? s->Find(TrimView(ident)) : nullptr;
  return e ? Unquote(e->value) : defaultValue;
}

void TIniFile::WriteString(const String& section, const String& ident, const String& value) {
  if (!ValidSection(section) || !ValidKey(ident) || HasBreakOrNul(value)) WriteError();
  Document doc;
  if (!LoadForWrite(fileName_, doc)) WriteError();
  const String sectionName(TrimView(section));
  const String key(TrimView(ident));
  Section* s = doc.Find(sectionName);
  if (!s) s = &doc.AddSection(sectionName);
  if (Entry* e = s->Find(key)) {
    if (e->value == value) return;  // nothing changes, nothing to write
    e->value = value;
    e->raw = e->name + u"=" + value;
  } else {
    // After the last key, so that blank lines and comments before the next section stay there.
    const size_t at = s->AfterLastKey();
    s->entries.insert(s->entries.begin() + static_cast<std::ptrdiff_t>(at),
                      Entry{true, key, value, key + u"=" + value});
  }
  if (!SaveDocument(fileName_, doc)) WriteError();
}

int TIniFile::ReadInteger(const String& section, const String& ident, int defaultValue) const {
  const std::optional<int> v = ParseInteger(ReadString(section, ident, String()));
  return v ? *v : defaultValue;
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
  Document doc = ReadDocument(fileName_);
  strings.BeginUpdate();
  strings.Clear();
  if (Section* s = doc.Find(TrimView(section)))
    for (const Entry& e : s->entries)
      if (e.isKey) strings.Add(e.name);
  strings.EndUpdate();
}

void TIniFile::ReadSections(TStrings& strings) const {
  Document doc = ReadDocument(fileName_);
  strings.BeginUpdate();
  strings.Clear();
  for (const Section& s : doc.sections)
    if (s.hasHeader) strings.Add(s.name);
  strings.EndUpdate();
}

void TIniFile::ReadSectionValues(const String& section, TStrings& strings) const {
  Document doc = ReadDocument(fileName_);
  strings.BeginUpdate();
  strings.Clear();
  if (Section* s = doc.Find(TrimView(section)))
    for (const Entry& e : s->entries)
      if (e.isKey) strings.Add(e.name + u"=" + Unquote(e.value));
  strings.EndUpdate();
}

void TIniFile::EraseSection(const String& section) {
  Document doc;
  if (!LoadForWrite(fileName_, doc)) WriteError();
  Section* s = doc.Find(TrimView(section));
  if (!s) return;
  doc.sections.erase(doc.sections.begin() + (s - doc.sections.data()));
  if (!SaveDocument(fileName_, doc)) WriteError();
}

void TIniFile::DeleteKey(const String& section, const String& ident) {
  Document doc;
  if (!LoadForWrite(fileName_, doc)) return;
  Section* s = doc.Find(TrimView(section));
  if (!s) return;
  // Every line of that name goes, the inert repeats too, so the key is gone for good.
  const std::u16string_view key = TrimView(ident);
  bool removed = false;
  for (size_t i = 0; i < s->entries.size();) {
    const Entry& e = s->entries[i];
    const std::u16string_view t = TrimView(e.raw);
    const auto eq = t.find(u'=');
    const bool named = !t.empty() && t.front() != u';' && eq != std::u16string_view::npos &&
                       SameName(TrimView(t.substr(0, eq)), key);
    if (named) {
      s->entries.erase(s->entries.begin() + static_cast<std::ptrdiff_t>(i));
      removed = true;
    } else {
      ++i;
    }
  }
  if (removed) SaveDocument(fileName_, doc);
}

bool TIniFile::SectionExists(const String& section) const {
  Document doc = ReadDocument(fileName_);
  Section* s = doc.Find(TrimView(section));
  if (!s) return false;
  for (const Entry& e : s->entries)
    if (e.isKey) return true;
  return false;
}

bool TIniFile::ValueExists(const String& section, const String& ident) const {
  Document doc = ReadDocument(fileName_);
  Section* s = doc.Find(TrimView(section));
  return s && s->Find(TrimView(ident));
}
