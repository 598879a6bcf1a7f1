// libFuzzer target: any bytes read as an ini file give sections and keys
// without a fault; a write either changes its key alone or is refused, and a
// refused write (a read-only file, a name that could not be read back) leaves
// the file as it was, byte for byte. Every read of an ini file reads the whole
// file, so a run checks a few keys and makes one write besides the refused one.
#include <sys/stat.h>

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "fuzz/FuzzCheck.h"
#include "platform/classes/TIniFile.h"
#include "platform/classes/TStringList.h"
#include "platform/rtl/CodePage.h"
#include "platform/rtl/Exception.h"

namespace {

struct Key {
  String section, name, value;
};

const String kAbsent = u"\x1F(absent)";
// Every read reads the whole file: the key by key checks look at this many
// keys, so that a run stays short whatever the file holds.
constexpr size_t kKeysChecked = 4;

std::string Bytes(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Every key of every section, in file order, values as read.
std::vector<Key> AllKeys(const TIniFile& ini) {
  std::vector<Key> keys;
  TStringList sections, lines;
  ini.ReadSections(sections);
  for (int s = 0; s < sections.Count(); ++s) {
    ini.ReadSectionValues(sections.Strings(s), lines);
    for (int k = 0; k < lines.Count(); ++k)
      keys.push_back(Key{sections.Strings(s), lines.Names(k), lines.ValueFromIndex(k)});
  }
  return keys;
}

// What a value reads back as: without the blanks around it and without a
// pair of quotes around it, as the private-profile functions read it.
String ReadBack(const String& value) {
  const auto blank = [](char16_t c) { return c == u' ' || c == u'\t' || c == u'\v' || c == u'\f'; };
  String v = value;
  while (!v.empty() && blank(v.back())) v.pop_back();
  while (!v.empty() && blank(v.front())) v.erase(0, 1);
  if (v.size() >= 2 && (v.front() == u'"' || v.front() == u'\'') && v.back() == v.front())
    v = v.substr(1, v.size() - 2);
  return v;
}

// A write: changes that key alone and reads back, or is refused and changes
// nothing. `keys` is the file's listing before, and after on return.
void CheckWrite(TIniFile& ini, const std::filesystem::path& file, std::vector<Key>& keys,
                const String& section, const String& name, const String& value) {
  const std::string before = Bytes(file);
  try {
    ini.WriteString(section, name, value);
  } catch (const EIniFileException&) {
    Check(Bytes(file) == before, "a refused ini write leaves the file byte for byte");
    return;
  }
  const String written = ReadBack(value);
  Check(ini.ReadString(section, name, kAbsent) == written, "an ini write reads back");
  for (size_t i = 0; i < keys.size() && i < kKeysChecked; ++i) {
    const String now = ini.ReadString(keys[i].section, keys[i].name, kAbsent);
    Check(now == keys[i].value || now == written, "an ini write changes its key alone");
  }
  std::vector<Key> after = AllKeys(ini);
  Check(after.size() <= keys.size() + 1, "an ini write adds one key at most");
  keys = std::move(after);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::filesystem::path file = ScratchFolder() / "etiquetas.ini";
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  ::chmod(file.c_str(), 0644);
  std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
  TIniFile ini(Utf8ToUnicode(file.string()));
  std::vector<Key> keys = AllKeys(ini);
  for (size_t i = 0; i < keys.size() && i < kKeysChecked; ++i)
    Check(ini.ReadString(keys[i].section, keys[i].name, kAbsent) == keys[i].value,
          "a key reads as its section lists it");

  // One write, by the last byte: to a key that is there, to a new key, or
  // under names and a value taken from the file's first bytes (which may well
  // be refused).
  const String text = AnsiToUnicode(bytes.substr(0, 24));
  switch (size == 0 ? 0 : data[size - 1] % 3) {
    case 0:
      if (!keys.empty()) {
        const Key first = keys.front();
        CheckWrite(ini, file, keys, first.section, first.name, u"Nueva");
        break;
      }
      [[fallthrough]];
    case 1:
      CheckWrite(ini, file, keys, u"EtiquetasArt", u"Estantería 70x35", u"EtqArt_Estantería 70x35.dfm");
      break;
    default:
      CheckWrite(ini, file, keys, text, text, text);
      break;
  }

  // A read-only file refuses every write that would change it, and keeps its bytes.
  const std::string before = Bytes(file);
  const bool unchanged = ini.ReadString(u"general", u"impresora", kAbsent) == u"PDF";
  ::chmod(file.c_str(), 0444);
  bool refused = false;
  try {
    ini.WriteString(u"general", u"impresora", u"PDF");
  } catch (const EIniFileException&) {
    refused = true;
  }
  Check(refused || unchanged, "an ini write to a read-only file is refused");
  Check(Bytes(file) == before, "a refused ini write leaves the file byte for byte");
  return 0;
}
