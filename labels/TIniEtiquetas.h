#pragma once
// The format catalogue: etiquetas.ini in the labels folder names the label
// formats (section EtiquetasArt: format name = bare file name), the default
// format (defaults/EtiquetaArt) and the printer of the last run
// (general/impresora). Nothing is cached: every call reads or writes the file.

#include <memory>

#include "platform/classes/TIniFile.h"
#include "platform/classes/TStringList.h"
#include "platform/rtl/AnsiString.h"

class TIniEtiquetas {
 public:
  // The file is not touched until the first read or write; a missing file is not created.
  explicit TIniEtiquetas(const AnsiString& iniPath);
  ~TIniEtiquetas();
  TIniEtiquetas(const TIniEtiquetas&) = delete;
  TIniEtiquetas& operator=(const TIniEtiquetas&) = delete;

  // Key `name` of EtiquetasArt gets `fileName`; a key of that name in other
  // letter case is the same key. Raises EIniFileException when the file
  // cannot be written.
  void WriteFormat(const AnsiString& name, const AnsiString& fileName);
  // Removes the key; the format file and the default stay. Failure is silent.
  void DeleteFormat(const AnsiString& name);
  // "EtqArt_" + name + ".dfm", or empty text for a name that cannot be one
  // file-name component inside the labels folder on Linux and on Windows, or
  // that the catalogue could not read back as the same key: empty, dots only,
  // a separator ('/' or '\'), one of : < > " | ? *, a control character,
  // '=' anywhere, ';' or '[' first, a blank first or last, or a file name
  // longer than a file system takes (255 bytes).
  static AnsiString FormatFileName(const AnsiString& name);

  // EtiquetaArt of defaults; empty when the key or the file is missing.
  AnsiString GetDefaultFormat() const;
  // Empty text leaves the key with an empty value.
  void SetDefaultFormat(const AnsiString& name);
  AnsiString GetPrinter() const;
  void SetPrinter(const AnsiString& printerName);

  // The reused list, refilled at each call with one "name=file name" line per
  // key of EtiquetasArt in file order; owned by the catalogue. Do not keep it
  // across another call.
  TStringList* Formats();

  TIniFile* IniFile() const { return FIniFile.get(); }

 private:
  std::unique_ptr<TIniFile> FIniFile;
  std::unique_ptr<TStringList> FFormatLines;
};
