#include "common/Ustringsutils.h"

#include "platform/rtl/CaseMap.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/SymbolName.h"

namespace {

AnsiString Reorder(const AnsiString& text, int first, int second) {
  if (text.Length() != 8) return {};
  return text.SubString(first, 2) + "/" + text.SubString(second, 2) + "/" + text.SubString(5, 4);
}

}  // namespace

AnsiString DigitsToDateMDY(AnsiString text) { return Reorder(text, 3, 1); }

AnsiString DigitsToDateDMY(AnsiString text) { return Reorder(text, 1, 3); }

bool IsValidDateTime(AnsiString text) {
  TDateTime value = 0;
  return TryStrToDateTime(text.ToUnicode(), value);
}

AnsiString Capitalize(AnsiString text) {
  if (text.IsEmpty()) return {};
  AnsiString result = AnsiLowerCase(text);
  const AnsiString first = AnsiUpperCase(result.SubString(1, 1));
  if (first.Length() == 1) result[1] = first[1];
  return result;
}

// The export name of Capitalize. Linkers read an '@' in a symbol name as a
// symbol version, so the library is linked with this stand-in name, which has
// the length and the GNU hash of the real one, and the build then renames it
// in the finished library (tools/elfexports). ELF has no export ordinals: the
// host binds the function by this name alone.
extern AnsiString CapitalizeExport(AnsiString text) __asm__(
    SYMBOL_NAME("_Capitalize$qqr27System_%AnsiStringTabmdckxz"))
    __attribute__((alias("_Z10Capitalize10AnsiString"), visibility("default"), used));
