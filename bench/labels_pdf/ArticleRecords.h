#pragma once
// The article records of the label benchmark: what each label shows (code,
// name, price, EAN-13), made the same for the same count and seed, so that
// every run prints the same sheets. They go to gLabels and the floor as a CSV
// file (RFC 4180, first line the column names: the merge gLabels reads) and
// to the project as a host database.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

struct ArticleRecord {
  std::string codigo;  // ART-000017
  std::string nombre;  // a Spanish article name with accents (UTF-8)
  std::string precio;  // written the Spanish way: 12,50 or 1.046,60 (the label adds " €")
  std::string ean;     // 13 digits, valid check digit, unique, prefix 84
};

// `count` records (at most 100,000: the EAN's item reference has five digits).
std::vector<ArticleRecord> MakeArticleRecords(int count, std::uint32_t seed = 1);

// The price as a number: "1.046,60" is 1046.6.
double PriceValue(const std::string& precio);

void WriteArticleCsv(const std::filesystem::path& path, const std::vector<ArticleRecord>& records);
// Records of a file WriteArticleCsv wrote; lines that are not four fields are skipped.
std::vector<ArticleRecord> ReadArticleCsv(const std::filesystem::path& path);
