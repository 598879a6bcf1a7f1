#pragma once
// The programs that read back what the system printed: poppler's PDF tools
// and zbar's bar-code reader.

#include <QString>
#include <QStringList>
#include <filesystem>
#include <string>
#include <vector>

// Runs a program to its end; returns its exit code, or -1 when it cannot start.
// Standard output goes to `out` when given.
int RunProgram(const QString& program, const QStringList& args, std::string* out = nullptr);

// True when the named program can be found on PATH.
bool HaveProgram(const QString& program);

// zbarimg's answers for an image ("EAN-13:5901234123457", ...).
std::vector<std::string> ScanImage(const std::string& pngPath);

// A word of a PDF page as pdftotext -bbox finds it, its box in millimetres
// from the page's top left corner.
struct PdfWord {
  std::u16string Text;
  double Left = 0, Top = 0, Right = 0, Bottom = 0;
};

// The words of each page of a PDF, in pdftotext's order; empty when it cannot be read.
std::vector<std::vector<PdfWord>> PdfWords(const std::filesystem::path& pdf);

// The bar codes zbarimg reads on one page (from 1) of a PDF drawn at 300 dpi.
std::vector<std::string> PdfPageBarcodes(const std::filesystem::path& pdf, int page);
