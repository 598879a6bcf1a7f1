/*
 * Keeps the label catalogue in one TIniFile opened on the given path. Each getter and setter maps
 * to a fixed section and key from the constants below, and converts between AnsiString and String
 * on every call. Formats refills the single owned list each time it is called. FormatFileName is
 * static and only checks a name; it never touches the file.
 */
#include "labels/TIniEtiquetas.h"

#include <algorithm>

#include "platform/rtl/CodePage.h"

namespace {

const String kFormatsSection = u"EtiquetasArt";
const String kDefaultsSection = u"defaults";
const String kDefaultKey = u"EtiquetaArt";
const String kGeneralSection = u"general";
const String kPrinterKey = u"impresora";

// A file name component on Linux may hold up to 255 bytes of UTF-8.
constexpr size_t kMaxFileNameBytes = 255;

// Covers the C0 range, DEL and the C1 range 0x7F to 0x9F.
bool IsControl(char16_t c) {
  return c < 0x20 || (c >= 0x7F && c <= 0x9F);
}

}  // namespace

TIniEtiquetas::TIniEtiquetas(const AnsiString& iniPath)
    : FIniFile(std::make_unique<TIniFile>(iniPath)), FFormatLines(std::make_unique<TStringList>()) {}

TIniEtiquetas::~TIniEtiquetas() = default;

void TIniEtiquetas::WriteFormat(const AnsiString& name, const AnsiString& fileName) {
  FIniFile->WriteString(kFormatsSection, name.ToUnicode(), fileName.ToUnicode());
}

void TIniEtiquetas::DeleteFormat(const AnsiString& name) {
  FIniFile->DeleteKey(kFormatsSection, name.ToUnicode());
}

AnsiString TIniEtiquetas::FormatFileName(const AnsiString& name) {
  const String text = name.ToUnicode();
  if (text.empty()) return {};
  // Reached only with a non-empty name, so a single "." or ".." is caught here.
  if (std::all_of(text.begin(), text.end(), [](char16_t c) { return c == u'.'; })) return {};
  for (char16_t c : text)
    if (IsControl(c) || String(u"\\/:<>\"|?*=").find(c) != String::npos) return {};
  // front() and back() are safe because the empty case already returned.
  if (text.front() == u';' || text.front() == u'[' || text.front() == u' ' || text.back() == u' ') return {};
  const AnsiString fileName = AnsiString("EtqArt_") + name + AnsiString(".dfm");
  // The limit counts UTF-8 bytes, not characters. A name of 120 two-byte letters gives 7 + 240 + 4
  // = 251 bytes and is kept. A name of 124 such letters gives 259 bytes and is refused.
  if (fileName.ToUtf8().size() > kMaxFileNameBytes) return {};
  return fileName;
}

AnsiString TIniEtiquetas::GetDefaultFormat() const {
  // A missing key returns the empty String default, which becomes empty AnsiString text.
  return AnsiString::FromUnicode(FIniFile->ReadString(kDefaultsSection, kDefaultKey, String()));
}

void TIniEtiquetas::SetDefaultFormat(const AnsiString& name) {
  FIniFile->WriteString(kDefaultsSection, kDefaultKey, name.ToUnicode());
}

AnsiString TIniEtiquetas::GetPrinter() const {
  return AnsiString::FromUnicode(FIniFile->ReadString(kGeneralSection, kPrinterKey, String()));
}

void TIniEtiquetas::SetPrinter(const AnsiString& printerName) {
  FIniFile->WriteString(kGeneralSection, kPrinterKey, printerName.ToUnicode());
}

TStringList* TIniEtiquetas::Formats() {
  // The same pointer is returned every time. Its lines are whatever this latest read left in it.
  FIniFile->ReadSectionValues(kFormatsSection, *FFormatLines);
  return FFormatLines.get();
}
