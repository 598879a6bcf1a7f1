#pragma once
// Pages of a PDF file as poppler reads them, and the bar codes a scanner
// reads back from one of them (poppler-utils and zbar-tools).

#include <filesystem>
#include <string>
#include <vector>

// -1 when pdfinfo is missing or cannot read the file.
int PdfPageCount(const std::filesystem::path& pdf);

// zbarimg's answers for page `page` (from 1) drawn at 300 dots per inch:
// "EAN-13:5901234123457", one per code found.
std::vector<std::string> PdfPageCodes(const std::filesystem::path& pdf, int page);
