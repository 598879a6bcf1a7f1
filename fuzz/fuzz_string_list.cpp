// libFuzzer target: any bytes load as the lines of a string list, in bytes or
// from a file as the adapter loads its list of formats; saving them and
// loading again gives the same lines in the same encoding, and each line of
// the list splits into its invoice kind and report path without losing text.
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "adapter/uAdaptadorVerifactu.h"
#include "fuzz/FuzzCheck.h"
#include "platform/classes/TStringList.h"
#include "platform/rtl/CodePage.h"

namespace {

std::vector<String> Lines(const TStrings& list) {
  std::vector<String> out;
  for (int i = 0; i < list.Count(); ++i) out.push_back(list.Strings(i));
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  TStringList fromBytes;
  fromBytes.LoadFromBytes(bytes);
  const std::vector<String> lines = Lines(fromBytes);

  TStringList again;
  again.LoadFromBytes(fromBytes.SaveToBytes());
  Check(Lines(again) == lines && again.Encoding() == fromBytes.Encoding(),
        "a string list saved and loaded again has the same lines and encoding");

  // The adapter's list file: loaded from the file, saved to it, loaded again.
  const String file = Utf8ToUnicode((ScratchFolder() / "formatos.txt").string());
  std::ofstream(UnicodeToUtf8(file), std::ios::binary | std::ios::trunc) << bytes;
  TStringList list;
  list.LoadFromFile(file);
  Check(Lines(list) == lines, "a list file loads the lines its bytes hold");
  list.SaveToFile(file);
  TStringList reloaded;
  reloaded.LoadFromFile(file);
  Check(Lines(reloaded) == lines && reloaded.Encoding() == list.Encoding(),
        "a list file saved and loaded again has the same lines and encoding");
  for (const String& line : lines) {
    const String kind = TAdaptadorVerifactu::LineKind(line);
    const String path = TAdaptadorVerifactu::LinePath(line);
    Check(kind == line || kind + u";" + path == line, "a list line is its kind, ';' and its path");
  }
  return 0;
}
