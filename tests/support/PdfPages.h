#pragma once
// Pages of a PDF file, as poppler's pdfinfo counts them.

#include <filesystem>

// -1 when pdfinfo is missing or cannot read the file.
int PdfPageCount(const std::filesystem::path& pdf);
