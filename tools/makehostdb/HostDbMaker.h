#pragma once
// The sample host database: a Firebird database file, made with the embedded
// engine (no server), holding the host's tables articulo, marca, desglose and
// codigobarras and what the host's statements read beside them (warehouses,
// stock per warehouse, variant prices, properties). The data is Spanish
// retail: names with accents, articles with and without variants, three
// warehouses, up to seven properties per article and valid EAN-13 codes.
// The same options always give the same data.

#include <string>
#include <vector>

struct HostDbOptions {
  int articles = 120;
  unsigned seed = 20240229;
};

// Creates the file, which must not exist yet (std::runtime_error if it does).
// Raises EDatabaseError with the database's message on failure.
void MakeHostDatabase(const std::string& path, const HostDbOptions& options = {});

// An article of its own: code, name, reference, price (in all price
// columns), bar code; no variants, one in stock in one warehouse.
struct HostArticle {
  std::string code;
  std::string name;
  std::string reference;
  double price = 0;
  std::string ean;
};
// A host database holding just these articles (UTF-8 texts).
void MakeArticleDatabase(const std::string& path, const std::vector<HostArticle>& articles);

// The host's statement of the article labels (mode 0): one row per article
// or variant, warehouse and property, the rows of one label group together.
std::string HostArticleStatement();
// The host's statement of the generic labels (mode 1), with NUMBULTOS.
std::string HostGenericStatement();
// An article statement of at most `rows` rows that give one label each
// (quantity 1, no properties), in the order `order` gives: the benchmarks' host statement.
std::string HostOneLabelPerRowStatement(int rows, const std::string& order = "a.articulo_, 2, e.almacen_");

// The check digit of the first twelve digits of an EAN-13 code.
int Ean13CheckDigit(const std::string& twelveDigits);
