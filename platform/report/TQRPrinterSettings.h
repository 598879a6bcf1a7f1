/*
 * A plain value holder: each setter stores its argument unchanged, except SetCopies. The defaults
 * ask for one copy from the Auto bin on A4 paper, with both the first and last page at zero. No
 * flag here changes how any other field is read or stored.
 */
#pragma once
// What the report asks of the printer. PrinterIndex (-1: the default
// printer) is set at run time and not stored in form files.

#include "platform/classes/TPersistent.h"
#include "platform/report/TQRPage.h"

// The paper source asked for; OutputBin defaults to Auto.
enum TQRBin {
  First,
  Upper,
  Lower,
  Middle,
  Manual,
  Envelope,
  EnvManual,
  Auto,
  Tractor,
  SmallFormat,
  LargeFormat,
  LargeCapacity,
  Cassette,
  Last
};

class TQRPrinterSettings : public TPersistent {
 public:
  const char* ClassName() const override { return "TQRPrinterSettings"; }

  int PrinterIndex() const { return printerIndex_; }
  void SetPrinterIndex(int v) { printerIndex_ = v; }
  int Copies() const { return copies_; }
  // Any count below 1 is stored as 1, so 0 or -3 both become one copy.
  void SetCopies(int v) { copies_ = v < 1 ? 1 : v; }
  TQRBin OutputBin() const { return outputBin_; }
  void SetOutputBin(TQRBin v) { outputBin_ = v; }
  bool Duplex() const { return duplex_; }
  void SetDuplex(bool v) { duplex_ = v; }
  int FirstPage() const { return firstPage_; }
  void SetFirstPage(int v) { firstPage_ = v; }
  int LastPage() const { return lastPage_; }
  void SetLastPage(int v) { lastPage_ = v; }
  bool UseStandardPrinter() const { return useStandardPrinter_; }
  void SetUseStandardPrinter(bool v) { useStandardPrinter_ = v; }
  // The custom bin and paper codes and their Use flags are stored independently, and setting one
  // does not touch the other.
  bool UseCustomBinCode() const { return useCustomBinCode_; }
  void SetUseCustomBinCode(bool v) { useCustomBinCode_ = v; }
  int CustomBinCode() const { return customBinCode_; }
  void SetCustomBinCode(int v) { customBinCode_ = v; }
  int ExtendedDuplex() const { return extendedDuplex_; }
  void SetExtendedDuplex(int v) { extendedDuplex_ = v; }
  bool UseCustomPaperCode() const { return useCustomPaperCode_; }
  void SetUseCustomPaperCode(bool v) { useCustomPaperCode_ = v; }
  int CustomPaperCode() const { return customPaperCode_; }
  void SetCustomPaperCode(int v) { customPaperCode_ = v; }
  bool PrintMetaFile() const { return printMetaFile_; }
  void SetPrintMetaFile(bool v) { printMetaFile_ = v; }
  int PrintQuality() const { return printQuality_; }
  void SetPrintQuality(int v) { printQuality_ = v; }
  // Collate is an int here, whereas TQRPrinter keeps it as a bool.
  int Collate() const { return collate_; }
  void SetCollate(int v) { collate_ = v; }
  int ColorOption() const { return colorOption_; }
  void SetColorOption(int v) { colorOption_ = v; }
  // The paper asked of the printer; the report runner copies the page's paper here.
  TQRPaperSize PaperSize() const { return paperSize_; }
  void SetPaperSize(TQRPaperSize v) { paperSize_ = v; }

 private:
  int printerIndex_ = -1;
  int copies_ = 1;
  TQRBin outputBin_ = Auto;
  bool duplex_ = false;
  // Both page bounds start at zero.
  int firstPage_ = 0;
  int lastPage_ = 0;
  bool useStandardPrinter_ = false;
  bool useCustomBinCode_ = false;
  int customBinCode_ = 0;
  // ExtendedDuplex is an int stored apart from the Duplex flag, and neither setter changes the
  // other.
  int extendedDuplex_ = 0;
  bool useCustomPaperCode_ = false;
  int customPaperCode_ = 0;
  bool printMetaFile_ = false;
  int printQuality_ = 0;
  int collate_ = 0;
  int colorOption_ = 0;
  TQRPaperSize paperSize_ = A4;
};
