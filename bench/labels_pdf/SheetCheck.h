#pragma once
// Reads a PDF of article labels back as a user would check it: the number of
// pages, and on the first and the last page every cell's own bar code (each
// cell cut out of the page drawn at 300 dpi and scanned on its own, so that a
// label in the wrong cell, a shifted sheet or a missing symbol shows) and
// its texts (code, name with its accents, "price €"), with poppler's
// pdfinfo, pdftoppm and pdftotext and zbar's zbarimg.
// The sheet is that of bench/labels_pdf/LabelSheet.h.

#include <filesystem>
#include <string>
#include <vector>

#include "bench/labels_pdf/ArticleRecords.h"

// Prints one PASS or FAIL line per check, each with `name` in front; true when all passed.
bool CheckLabelSheets(const std::string& name, const std::filesystem::path& pdf,
                      const std::vector<ArticleRecord>& records);
