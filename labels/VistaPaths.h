#pragma once
// The shell folders from which the label library derives its labels folder:
// one instance per process, made on first use and never freed.
//
// On Linux the folders are those of ShellFolders (platform/rtl): FAppData,
// FCommonAppData, FPersonal (its Documents) and FCommonDocuments. Each is
// created (with its parents) when missing, as the shell does when asked with
// its create flag; a folder that cannot be had is held as empty text.
//
// The labels folder is FCommonAppData followed directly by FSubFolder. The
// sub-folder comes from the host and may use '\' as separator; it is kept as
// given and turned into a path of this system only when a path is built.

#include "platform/rtl/AnsiString.h"

class TVistaPaths {
 public:
  TVistaPaths(const TVistaPaths&) = delete;
  TVistaPaths& operator=(const TVistaPaths&) = delete;

  // The process's instance; the shell folders are looked up on the first call.
  static TVistaPaths* Instance();

  // Stores the text, then makes sure its folders exist below the user's and
  // the all-users application-data folders (results ignored).
  void SetSubFolder(const AnsiString& subFolder);
  // Create FAppData + FSubFolder (FCommonAppData + FSubFolder) with its missing
  // parents. True only when this call created it: false when it was already
  // there, when it cannot be created, and when the shell folder is unknown
  // (nothing is then created from the sub-folder text alone).
  bool EnsureAppDataFolder();
  bool EnsureCommonAppDataFolder();

  AnsiString GetCommonAppData() const { return FCommonAppData; }
  AnsiString GetAppData() const { return FAppData; }
  AnsiString GetPersonal() const { return FPersonal; }
  AnsiString GetCommonDocuments() const { return FCommonDocuments; }
  const AnsiString& GetSubFolder() const { return FSubFolder; }

  // GetCommonAppData() followed by the sub-folder, '\' read as a separator.
  AnsiString LabelsFolder() const;
  // A file of the labels folder: LabelsFolder() + "/" + fileName.
  AnsiString LabelsFilePath(const AnsiString& fileName) const;
  // A shell folder followed by the sub-folder, as a path of this system.
  static AnsiString JoinSubFolder(const AnsiString& folder, const AnsiString& subFolder);

 private:
  TVistaPaths();
  static bool EnsureFolder(const AnsiString& base, const AnsiString& subFolder);

  AnsiString FSubFolder;
  AnsiString FAppData;
  AnsiString FCommonAppData;
  AnsiString FPersonal;
  AnsiString FCommonDocuments;
};
