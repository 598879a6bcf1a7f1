/*
 * Makes a new database file with the host's article tables and fills it, either with a random
 * catalogue that one seed always reproduces or with a given list of articles, and builds the
 * select statements that read label rows back from those tables. Rows go in through Inserter,
 * which gathers insert statements into execute blocks, so each fill must flush it before it goes
 * out of scope. CreateHostTables always runs first, on a path that must not exist yet. Variant
 * number 0 stands for an article without variants in codigobarras and existencias, and the
 * statements join on it through coalesce(d.desglose_, 0).
 */
#include "tools/makehostdb/HostDbMaker.h"

#include <array>
#include <cstdio>
#include <filesystem>
#include <random>
#include <stdexcept>
#include <vector>

#include "platform/data/FbScriptSession.h"

namespace {

// Inserts gathered into EXECUTE BLOCK statements of bounded length.
class Inserter {
 public:
  explicit Inserter(FbScriptSession& c) : c_(c) {}
  // Callers flush at the end; what is left after an error is dropped.
  ~Inserter() = default;
  // Flushes before appending, so an insert is never split across blocks. An insert that alone
  // exceeds 30000 characters still goes in, as the only one in its block, because flushing an
  // empty block does nothing.
  void Add(const std::string& insert) {
    // A statement holds at most 255 table references and 64 KB of text.
    if (block_.size() + insert.size() > 30000 || count_ >= 200) Flush();
    block_ += insert + ";\n";
    ++count_;
  }
  // Runs every gathered insert as one statement, each already ended by ";\n" from Add, then starts
  // an empty block with the count at zero.
  void Flush() {
    if (block_.empty()) return;
    c_.Run("execute block as begin\n" + block_ + "end");
    block_.clear();
    count_ = 0;
  }

 private:
  FbScriptSession& c_;
  std::string block_;
  int count_ = 0;
};

// Doubles each single quote and wraps the text in quotes, so O'Neil becomes 'O''Neil'. It works
// byte by byte, so UTF-8 accented letters pass through unchanged.
std::string Quote(const std::string& text) {
  std::string q = "'";
  for (char ch : text) {
    if (ch == '\'') q += '\'';
    q += ch;
  }
  return q + "'";
}

// Two decimals to match the numeric(15,2) columns, e.g. 19.5 gives "19.50".
std::string Money(double value) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.2f", value);
  return buf;
}

// Garments with their grammatical gender (true: feminine), and details in both forms.
const std::vector<std::pair<const char*, bool>> kGarments = {
    {"Camiseta", true}, {"Pantalón", false}, {"Zapatilla", true}, {"Jersey", false}, {"Calcetín", false},
    {"Bolso", false},   {"Cinturón", false}, {"Chaqueta", true},  {"Falda", true},   {"Camisón", false},
    {"Sudadera", true}, {"Albornoz", false}, {"Bañador", false},  {"Pijama", false}, {"Guante", false},
    {"Bufanda", true}};
// Each pair holds the masculine form, then the feminine one; the garment's flag chooses between
// them when a name is built.
const std::vector<std::pair<const char*, const char*>> kDetails = {
    {"de algodón", "de algodón"}, {"básico", "básica"},         {"estampado", "estampada"},
    {"de piel", "de piel"},       {"térmico", "térmica"},       {"con capucha", "con capucha"},
    {"para niño", "para niña"},   {"de señora", "de señora"},   {"de caballero", "de caballero"},
    {"de lino", "de lino"},       {"acolchado", "acolchada"},   {"de punto", "de punto"},
    {"impermeable", "impermeable"}, {"de pana", "de pana"}};
const std::vector<const char*> kFamilies = {"Textil hogar", "Moda mujer", "Moda hombre", "Infantil", "Calzado",
                                            "Complementos", "Deporte"};
const std::vector<const char*> kColours = {"Azul marino", "Rojo", "Verde botella", "Negro", "Blanco", "Beige",
                                           "Marrón", "Gris perla", "Añil", "Granate"};
const std::vector<const char*> kSizes = {"XS", "S", "M", "L", "XL", "XXL", "38", "40", "42", "44"};
const std::vector<std::pair<const char*, const char*>> kBrands = {
    {"Hermanos Muñoz", "España"},   {"Textiles Peñalara", "España"}, {"Calzados Logroño", "España"},
    {"Moda Cádiz", "España"},       {"Tejidos Álava", "España"},     {"Ibérica Sport", "Portugal"},
    {"Lana y Algodón", "España"},   {"Confecciones Úbeda", "España"}};
// The first of each triple is the warehouse code stored in almacen_, a varchar(4), and the second
// is its name. Stock is placed in these warehouses in list order.
const std::vector<std::array<const char*, 3>> kWarehouses = {
    {"CEN", "Almacén central", ""}, {"NOR", "Almacén Norte (Burgos)", ""}, {"SEV", "Tienda Sevilla", ""}};

struct Property {
  const char* name;
  const char* description;
  std::vector<const char*> values;
};
// The position in this list plus one is the propiedad_ id, and an article always takes the first N
// of these properties.
const std::vector<Property> kProperties = {
    {"Composición", "Composición del tejido según etiqueta", {"100% algodón", "80% lana, 20% poliéster", "Lino"}},
    {"Temporada", "Temporada de la colección", {"Otoño-Invierno", "Primavera-Verano"}},
    {"Lavado", "Temperatura máxima de lavado", {"30 ºC", "40 ºC", "En seco"}},
    {"Fabricación", "País de fabricación", {"España", "Portugal", "Marruecos"}},
    {"Género", "Público al que se dirige", {"Unisex", "Mujer", "Hombre", "Niño"}},
    {"Garantía", "Garantía del fabricante", {"2 años", "3 años"}},
    {"Planchado", "Indicaciones de planchado", {"Temperatura baja", "No planchar"}},
};

}  // namespace

// Weights the digits 1, 3, 1, 3 and so on from the first, and returns the amount that brings the
// sum up to a multiple of ten. For 840001000000 the sum is 8 + 12 + 3 = 23, which gives (10 - 3) %
// 10 = 7. The final % 10 turns a sum that is already a multiple of ten into 0 rather than 10.
// Characters are not checked to be digits.
int Ean13CheckDigit(const std::string& twelveDigits) {
  int sum = 0;
  for (std::size_t i = 0; i < 12 && i < twelveDigits.size(); ++i)
    sum += (twelveDigits[i] - '0') * (i % 2 == 0 ? 1 : 3);
  return (10 - sum % 10) % 10;
}

namespace {

// Makes the file (which must not exist yet) with the host's tables, empty.
void CreateHostTables(const std::string& path) {
  // Refusing an existing file means an earlier database is never added to or overwritten.
  if (std::filesystem::exists(path)) throw std::runtime_error(path + " already exists");
  FbScriptSession::CreateDatabase(path);
  FbScriptSession c(path, false);
  // The indexes are on the columns that the label statements below join on.
  for (const char* ddl : {
           "create table marca (marca_ integer not null primary key, nombre varchar(40), pais varchar(30))",
           "create table articulo (articulo_ varchar(15) not null primary key, nombre varchar(60), marca_ integer, "
           "referencia varchar(20), familia varchar(30), tarifa1 numeric(15,2), tarifa2 numeric(15,2), "
           "tarifa3 numeric(15,2), tarifa1s numeric(15,2), tarifa2s numeric(15,2), tarifa3s numeric(15,2), "
           "ptp numeric(15,2), preciocoste numeric(15,2))",
           "create table desglose (desglose_ integer not null primary key, articulo_ varchar(15) not null, "
           "talla varchar(10), color varchar(20), tarifa_d1 numeric(15,2), tarifa_d2 numeric(15,2), "
           "tarifa_d3 numeric(15,2), tarifa_d1s numeric(15,2), tarifa_d2s numeric(15,2), tarifa_d3s numeric(15,2))",
           "create table codigobarras (codigo_ varchar(13) not null primary key, articulo_ varchar(15) not null, "
           "desglose_ integer not null)",
           "create table almacen (almacen_ varchar(4) not null primary key, nombre varchar(40))",
           "create table existencias (articulo_ varchar(15) not null, desglose_ integer not null, "
           "almacen_ varchar(4) not null, cantidad integer, primary key (articulo_, desglose_, almacen_))",
           "create table propiedad (propiedad_ integer not null primary key, nombre varchar(20), "
           "descripcion varchar(60))",
           "create index codigobarras_articulo on codigobarras (articulo_, desglose_)",
           "create index desglose_articulo on desglose (articulo_)",
           "create index articulo_marca on articulo (marca_)",
           "create table articulo_propiedad (articulo_ varchar(15) not null, propiedad_ integer not null, "
           "orden integer not null, valor varchar(40), primary key (articulo_, propiedad_))",
       })
    c.Run(ddl);
}

}  // namespace

void MakeHostDatabase(const std::string& path, const HostDbOptions& options) {
  CreateHostTables(path);
  FbScriptSession c(path, false);

  // Every random choice is drawn from rng in a fixed order, so the same seed and article count
  // always give the same database; pick(n) returns 0 to n-1.
  std::mt19937 rng(options.seed);
  auto pick = [&rng](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
  {
    // The brand, warehouse and property rows are flushed before any article refers to them. Brand
    // ids run from 1 to kBrands.size(), the range picked for each article.
    Inserter ins(c);
    for (std::size_t i = 0; i < kBrands.size(); ++i)
      ins.Add("insert into marca values (" + std::to_string(i + 1) + ", " + Quote(kBrands[i].first) + ", " +
              Quote(kBrands[i].second) + ")");
    for (const auto& w : kWarehouses)
      ins.Add(std::string("insert into almacen values (") + Quote(w[0]) + ", " + Quote(w[1]) + ")");
    for (std::size_t i = 0; i < kProperties.size(); ++i)
      ins.Add("insert into propiedad values (" + std::to_string(i + 1) + ", " + Quote(kProperties[i].name) + ", " +
              Quote(kProperties[i].description) + ")");
    ins.Flush();
  }

  Inserter ins(c);
  int desgloseId = 0;
  long long eanSerial = 0;
  // The serial, starting at 1000000, is padded to ten digits after 84, which makes twelve digits
  // plus the check digit. Each call gives a new code; the first is 8400010000007.
  auto newEan = [&eanSerial]() {
    char digits[32];
    std::snprintf(digits, sizeof digits, "84%010lld", 1000000 + eanSerial++);
    std::string code(digits);
    return code + std::to_string(Ean13CheckDigit(code));
  };
  for (int a = 1; a <= options.articles; ++a) {
    char codeBuf[16];
    // ART000001, ART000002 and so on, so sorting by code follows the article number up to 999999.
    std::snprintf(codeBuf, sizeof codeBuf, "ART%06d", a);
    const std::string code = codeBuf;
    const auto& garment = kGarments[static_cast<std::size_t>(pick(static_cast<int>(kGarments.size())))];
    const auto& detail = kDetails[static_cast<std::size_t>(pick(static_cast<int>(kDetails.size())))];
    const std::string name = std::string(garment.first) + " " + (garment.second ? detail.second : detail.first);
    // pick(9000) / 100.0 runs from 0 to 89.99, so prices run from 5.00 to 94.99.
    const double price = 5 + pick(9000) / 100.0;
    const int brand = 1 + pick(static_cast<int>(kBrands.size()));
    // The brand is drawn even when the article ends up without one, which keeps the sequence of
    // random draws the same.
    const std::string brandSql = pick(10) == 0 ? "null" : std::to_string(brand);  // some without brand
    // Values follow the column order of articulo. For price 20 they are tarifa1 to tarifa3 20.00,
    // 19.00, 18.00; tarifa1s to tarifa3s 17.00, 16.00, 15.00; ptp 12.00; preciocoste 10.00.
    ins.Add("insert into articulo values (" + Quote(code) + ", " + Quote(name) + ", " + brandSql + ", " +
            Quote("R-" + std::to_string(10000 + a)) + ", " +
            Quote(kFamilies[static_cast<std::size_t>(pick(static_cast<int>(kFamilies.size())))]) + ", " +
            Money(price) + ", " + Money(price * 0.95) + ", " + Money(price * 0.9) + ", " + Money(price * 0.85) +
            ", " + Money(price * 0.8) + ", " + Money(price * 0.75) + ", " + Money(price * 0.6) + ", " +
            Money(price * 0.5) + ")");
    // Four articles in ten have no variants; the others two to six.
    std::vector<int> variants;
    // The article's single barcode and stock rows use variant 0, since it has no desglose row.
    if (pick(10) < 4) {
      variants.push_back(0);
      ins.Add("insert into codigobarras values (" + Quote(newEan()) + ", " + Quote(code) + ", 0)");
    } else {
      // Two to six variants share one colour and take their sizes in list order, so six variants
      // get XS to XXL.
      const int count = 2 + pick(5);
      const char* colour = kColours[static_cast<std::size_t>(pick(static_cast<int>(kColours.size())))];
      for (int v = 0; v < count; ++v) {
        // Variant ids are numbered across all articles from 1, so each one is a unique desglose_
        // key.
        const int id = ++desgloseId;
        variants.push_back(id);
        // Some variants have their own prices; the others take the article's (0).
        const bool ownPrice = pick(3) == 0;
        // Variant v costs 1.5 × (v + 1) more than the article. For price 20, the second variant's
        // own prices are 23.00, 21.85, 20.70, 19.55, 18.40 and 17.25.
        const double vp = price + (v + 1) * 1.5;
        std::string prices;
        for (double f : {1.0, 0.95, 0.9, 0.85, 0.8, 0.75}) prices += ", " + (ownPrice ? Money(vp * f) : "0");
        ins.Add("insert into desglose values (" + std::to_string(id) + ", " + Quote(code) + ", " +
                Quote(kSizes[static_cast<std::size_t>(v) % kSizes.size()]) + ", " + Quote(colour) + prices + ")");
        ins.Add("insert into codigobarras values (" + Quote(newEan()) + ", " + Quote(code) + ", " +
                std::to_string(id) + ")");
      }
    }
    for (int v : variants) {
      // Stock in one to three warehouses; a few variants with none left.
      const int stores = 1 + pick(static_cast<int>(kWarehouses.size()));
      for (int w = 0; w < stores; ++w)
        ins.Add("insert into existencias values (" + Quote(code) + ", " + std::to_string(v) + ", " +
                Quote(kWarehouses[static_cast<std::size_t>(w)][0]) + ", " + std::to_string(pick(8) - 1) + ")");
    }
    // Properties are always the first N of kProperties, with orden equal to the property id.
    // Because p never repeats, the (articulo_, propiedad_) key stays unique.
    const int properties = pick(8);  // up to seven
    for (int p = 0; p < properties; ++p) {
      const Property& prop = kProperties[static_cast<std::size_t>(p)];
      ins.Add("insert into articulo_propiedad values (" + Quote(code) + ", " + std::to_string(p + 1) + ", " +
              std::to_string(p + 1) + ", " +
              Quote(prop.values[static_cast<std::size_t>(pick(static_cast<int>(prop.values.size())))]) + ")");
    }
  }
  // This last flush is needed because the destructor runs nothing.
  ins.Flush();
}

// Each article gets one barcode and one unit of stock in CEN, both under variant 0, and the same
// price in every tarifa, ptp and preciocoste column; brands and properties stay empty. Codes and
// EANs are primary keys, so they must be unique across the list.
void MakeArticleDatabase(const std::string& path, const std::vector<HostArticle>& articles) {
  CreateHostTables(path);
  FbScriptSession c(path, false);
  Inserter ins(c);
  ins.Add("insert into almacen values ('CEN', 'Almacén central')");
  for (const HostArticle& a : articles) {
    const std::string price = Money(a.price);
    ins.Add("insert into articulo (articulo_, nombre, referencia, tarifa1, tarifa2, tarifa3, tarifa1s, tarifa2s, "
            "tarifa3s, ptp, preciocoste) values (" +
            Quote(a.code) + ", " + Quote(a.name) + ", " + Quote(a.reference) + ", " + price + ", " + price + ", " +
            price + ", " + price + ", " + price + ", " + price + ", " + price + ", " + price + ")");
    ins.Add("insert into codigobarras values (" + Quote(a.ean) + ", " + Quote(a.code) + ", 0)");
    ins.Add("insert into existencias values (" + Quote(a.code) + ", 0, 'CEN', 1)");
  }
  ins.Flush();
}

namespace {

// Every column ends with ", ", so callers append the next column directly. A variant price that is
// missing (no desglose row) or 0 reads as 0. Each _iva column multiplies by 1.21 and rounds to two
// decimals, so 10.00 gives 12.10.
std::string PriceColumns() {
  std::string s;
  const char* suffixes[] = {"1", "2", "3", "1s", "2s", "3s"};
  for (const char* x : suffixes)
    s += std::string("coalesce(d.tarifa_d") + x + ", 0) as i_m_p_tarifa_d" + x + ", ";
  for (const char* x : suffixes)
    s += std::string("cast(coalesce(d.tarifa_d") + x + ", 0) * 1.21 as numeric(15,2)) as i_m_p_tarifa_d" + x +
         "_iva, ";
  for (const char* x : suffixes) s += std::string("a.tarifa") + x + " as i_m_p_tarifa" + x + ", ";
  for (const char* x : suffixes)
    s += std::string("cast(a.tarifa") + x + " * 1.21 as numeric(15,2)) as i_m_p_tarifa" + x + "_iva, ";
  s += "a.ptp as i_m_p_tarifa_proveedor, a.preciocoste as i_m_p_precio_coste, "
       "cast(a.ptp * 1.21 as numeric(15,2)) as i_m_p_tarifa_proveedor_iva, "
       "cast(a.preciocoste * 1.21 as numeric(15,2)) as i_m_p_precio_coste_iva, ";
  return s;
}

}  // namespace

// Gives one row per article, variant, warehouse and property. The inner join on existencias drops
// variants without stock rows, and "2" in the order by is the desglose_articulo column.
std::string HostArticleStatement() {
  return "select a.articulo_ as codigo_articulo, coalesce(d.desglose_, 0) as desglose_articulo, "
         "a.nombre as nombre_articulo, e.cantidad as cantidad, e.cantidad as cantidad_desglose, " +
         PriceColumns() +
         "cb.codigo_ as c_b_codigo_barras, e.almacen_ as almacen_desglose, p.nombre as nombre_propiedad, "
         "ap.valor as valor_propiedad, p.descripcion as descripcion_propiedad, a.referencia, a.familia, "
         "m.nombre as nombre1, m.pais "
         "from articulo a "
         "left outer join marca m on (m.marca_ = a.marca_) "
         "left outer join desglose d on (d.articulo_ = a.articulo_) "
         "join existencias e on (e.articulo_ = a.articulo_ and e.desglose_ = coalesce(d.desglose_, 0)) "
         "left outer join codigobarras cb on (cb.articulo_ = a.articulo_ and cb.desglose_ = coalesce(d.desglose_, 0)) "
         "left outer join articulo_propiedad ap on (ap.articulo_ = a.articulo_) "
         "left outer join propiedad p on (p.propiedad_ = ap.propiedad_) "
         "order by a.articulo_, 2, e.almacen_, ap.orden";
}

// One row per article. The barcode joins only on variant 0, so an article with variants gets a
// null c_b_ean13. numbultos is 1, 2 or 3, from the name length modulo 3.
std::string HostGenericStatement() {
  return "select a.articulo_ as codigo, a.nombre as descripcion, m.nombre as marca, a.tarifa1 as i_m_p_pvp, "
         "cast(a.tarifa1 * 1.21 as numeric(15,2)) as i_m_p_pvp_iva, cb.codigo_ as c_b_ean13, "
         "1 + mod(char_length(a.nombre), 3) as numbultos "
         "from articulo a "
         "left outer join marca m on (m.marca_ = a.marca_) "
         "left outer join codigobarras cb on (cb.articulo_ = a.articulo_ and cb.desglose_ = 0) "
         "order by a.articulo_";
}

// Keeps the columns of the article statement up to familia, with the property columns as typed
// nulls and quantity 1, and takes the first `rows` rows. The order text is inserted as given, so
// it must be a valid order by list. Stock in two warehouses still yields two rows.
std::string HostOneLabelPerRowStatement(int rows, const std::string& order) {
  return "select first " + std::to_string(rows) +
         " a.articulo_ as codigo_articulo, coalesce(d.desglose_, 0) as desglose_articulo, "
         "a.nombre as nombre_articulo, 1 as cantidad, 1 as cantidad_desglose, " +
         PriceColumns() +
         "cb.codigo_ as c_b_codigo_barras, e.almacen_ as almacen_desglose, "
         "cast(null as varchar(20)) as nombre_propiedad, cast(null as varchar(40)) as valor_propiedad, "
         "cast(null as varchar(60)) as descripcion_propiedad, a.referencia, a.familia "
         "from articulo a "
         "left outer join desglose d on (d.articulo_ = a.articulo_) "
         "join existencias e on (e.articulo_ = a.articulo_ and e.desglose_ = coalesce(d.desglose_, 0)) "
         "left outer join codigobarras cb on (cb.articulo_ = a.articulo_ and cb.desglose_ = coalesce(d.desglose_, 0)) "
         "order by " + order;
}
