/*
 * Builds the label benchmark's article records from a seeded Mersenne Twister, and writes and
 * reads them as a CSV file. MakeArticleRecords builds each name from the product, qualifier and
 * size tables. It formats a price in cents through SpanishPrice and completes each EAN with
 * Ean13CheckDigit. WriteArticleCsv quotes fields with Quoted, and ReadArticleCsv undoes that
 * quoting with a character-by-character state machine. PriceValue turns a formatted price back
 * into a number.
 */
#include "bench/labels_pdf/ArticleRecords.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <stdexcept>

#include "bench/BenchSupport.h"
#include "tools/makehostdb/HostDbMaker.h"

namespace {

// Picks are remainders of each table's size, so changing the length or order of any of these
// tables changes the names every seed produces.
constexpr std::array kProducts = {"Jamón ibérico de bellota",
                                  "Aceite de oliva virgen extra",
                                  "Café molido natural",
                                  "Azúcar moreno de caña",
                                  "Piña en almíbar",
                                  "Turrón de Jijona",
                                  "Pimentón de la Vera",
                                  "Champiñón laminado",
                                  "Melocotón en almíbar",
                                  "Limón de Murcia",
                                  "Ñoras secas",
                                  "Atún claro en aceite",
                                  "Queso manchego curado",
                                  "Chorizo de León",
                                  "Judías verdes",
                                  "Garbanzos cocidos",
                                  "Espárragos de Navarra",
                                  "Mazapán de Toledo",
                                  "Sidra asturiana",
                                  "Galletas María",
                                  "Leche desnatada",
                                  "Yogur de limón",
                                  "Salmón ahumado",
                                  "Té verde ecológico",
                                  "Pasta de té",
                                  "Camiseta algodón",
                                  "Pañuelos de papel",
                                  "Lápiz de grafito",
                                  "Cuaderno cuadrícula",
                                  "Bolígrafo azul"};
// Two in ten names have no qualifier.
constexpr std::array kQualifiers = {"",
                                    "",
                                    "ecológico",
                                    "extra",
                                    "selección",
                                    "artesanía",
                                    "gran reserva",
                                    "sin azúcar",
                                    "bajo en sal",
                                    "edición única"};
constexpr std::array kSizes = {"250 g", "500 g",     "1 kg",       "75 cl",       "1 l",
                               "2 l",   "pack 6 u.", "lata 120 g", "tarro 370 g", "bolsa 1,5 kg"};

// 12,50; 1.046,60: thousands with a dot, as the Spanish locale writes them.
std::string SpanishPrice(int cents) {
  // Integer division drops the cents. The only caller passes 25 cents or more, so no sign handling
  // is needed.
  const int euros = cents / 100;
  std::string digits = std::to_string(euros), grouped;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    // A dot goes before each digit whose distance to the end is a multiple of three: for 1046
    // (four digits) it falls at i = 1, giving 1.046.
    if (i > 0 && (digits.size() - i) % 3 == 0) grouped += '.';
    grouped += digits[i];
  }
  char fraction[8];
  // The fraction always has two digits: 104660 cents gives ",60" and 1005 gives ",05".
  std::snprintf(fraction, sizeof fraction, ",%02d", cents % 100);
  return grouped + fraction;
}

std::string Quoted(const std::string& field) {
  // Fields with no comma, quote or newline go out bare. Others are wrapped in quotes with each
  // inner quote doubled, which ReadArticleCsv reverses.
  if (field.find_first_of(",\"\n") == std::string::npos) return field;
  std::string q = "\"";
  for (char c : field) q += c == '"' ? std::string("\"\"") : std::string(1, c);
  return q + "\"";
}

}  // namespace

std::vector<ArticleRecord> MakeArticleRecords(int count, std::uint32_t seed) {
  // The item reference is the index printed in five digits, so index 100,000 would make the EAN
  // fourteen digits long.
  if (count < 0 || count > 100000) throw std::invalid_argument("at most 100,000 article records");
  // mt19937's sequence is fixed by the standard; the distributions are not, so picks are plain remainders.
  std::mt19937 random(seed);
  // pick(n) lies in 0 to n-1.
  const auto pick = [&](std::size_t n) { return static_cast<std::size_t>(random() % n); };
  std::vector<ArticleRecord> records;
  records.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    ArticleRecord r;
    char text[32];
    // Codes count from 1: record 0 is ART-000001.
    std::snprintf(text, sizeof text, "ART-%06d", i + 1);
    r.codigo = text;
    r.nombre = kProducts[pick(kProducts.size())];
    // The empty qualifier entries leave the name with no extra space.
    if (const std::string q = kQualifiers[pick(kQualifiers.size())]; !q.empty()) r.nombre += " " + q;
    r.nombre += std::string(" ") + kSizes[pick(kSizes.size())];
    // pick(1995) gives 0 to 1994, so (5 to 1999) times 5 is 25 to 9995 cents, always a multiple of
    // five.
    int cents = (5 + static_cast<int>(pick(1995))) * 5;  // 0,25 to 99,95
    // One draw in fifty adds 1.000,00 so the thousands grouping appears: 4660 cents becomes
    // 104660, written 1.046,60.
    if (pick(50) == 0) cents += 100000;                  // a few over 1.000,00
    r.precio = SpanishPrice(cents);
    // GS1 prefix 84 (Spain), a made-up company 12345, the item reference.
    std::snprintf(text, sizeof text, "8412345%05d", i);
    // The twelve digits (84, 12345 and the five-digit index) get their check digit appended. The
    // index makes every EAN in one run distinct.
    r.ean = text + std::to_string(Ean13CheckDigit(text));
    records.push_back(std::move(r));
  }
  return records;
}

// Drops the thousands dots and turns the decimal comma into a point before strtod: "1.046,60"
// becomes "1046.60". strtod gives 0 when no number starts the text.
double PriceValue(const std::string& precio) {
  std::string plain;
  for (char c : precio) {
    if (c == ',')
      plain += '.';
    else if (c != '.')
      plain += c;
  }
  return std::strtod(plain.c_str(), nullptr);
}

void WriteArticleCsv(const std::filesystem::path& path, const std::vector<ArticleRecord>& records) {
  // The header line's first field is "codigo", which ReadArticleCsv uses to skip it.
  std::string text = "codigo,nombre,precio,ean\n";
  for (const ArticleRecord& r : records)
    text += Quoted(r.codigo) + ',' + Quoted(r.nombre) + ',' + Quoted(r.precio) + ',' + Quoted(r.ean) + '\n';
  WriteFile(path, text);
}

std::vector<ArticleRecord> ReadArticleCsv(const std::filesystem::path& path) {
  const std::string text = ReadFile(path);
  std::vector<ArticleRecord> records;
  std::vector<std::string> fields;
  std::string field;
  bool quoted = false;
  // Closes a line by pushing its last field. It keeps the line only with exactly four fields that
  // are not the header, then clears for the next line. A blank line yields one empty field and is
  // dropped.
  const auto endLine = [&] {
    fields.push_back(std::move(field));
    field.clear();
    if (fields.size() == 4 && fields[0] != "codigo")
      records.push_back(ArticleRecord{fields[0], fields[1], fields[2], fields[3]});
    fields.clear();
  };
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (quoted) {
      // Inside quotes, a doubled quote is one literal quote, and the second is skipped by
      // advancing i. A lone quote ends the quoted part. Commas and newlines here are field text.
      if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
        field += '"';
        ++i;
      } else if (c == '"') {
        quoted = false;
      } else {
        field += c;
      }
    } else if (c == '"') {
      quoted = true;
    } else if (c == ',') {
      fields.push_back(std::move(field));
      field.clear();
    } else if (c == '\n') {
      endLine();
    } else {
      field += c;
    }
  }
  // A last line with no newline is still closed. A file ending in a newline leaves both empty, so
  // nothing is added.
  if (!field.empty() || !fields.empty()) endLine();
  return records;
}
