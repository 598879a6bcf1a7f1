/*
 * Fills an in-memory label data set from a host data set, appending one label row for each copy
 * wanted. FillArticleLabelData gives the label set the columns of ArticleLabelStatement plus
 * fifteen property text columns. It then walks the host rows: for each row with a positive
 * quantity, each copy takes the same-named columns, the article fields, the twelve prices and up
 * to five property groups from the rows that follow. FillGenericLabelData gives the label set the
 * host's own columns and repeats each host row by its NUMBULTOS value. Both functions leave the
 * host cursor past its last row.
 */
#include "labels/EtiquetasLIB.h"

#include <algorithm>
#include <array>
#include <string>
#include <utility>
#include <vector>

#include "platform/classes/TStrings.h"
#include "platform/data/TField.h"
#include "platform/data/TIBQuery.h"
#include "platform/data/TJvMemoryData.h"
#include "platform/data/TStringField.h"
#include "platform/rtl/StrUtils.h"

namespace {

// A host column read by name: looked up once, and missing only when read,
// so that a column the rows never need does not fail the fill.
class HostColumn {
 public:
  // FindField gives null for a missing column. operator-> then calls FieldByName on every use, so
  // a missing column is reported only by a step that actually reads it.
  HostColumn(TDataSet* host, const char16_t* name) : host_(host), name_(name), field_(host->FindField(name)) {}
  TField* operator->() const { return field_ ? field_ : host_->FieldByName(name_); }

 private:
  TDataSet* host_;
  const char16_t* name_;
  TField* field_;
};

// Label column, host variant price, host base price.
struct PriceColumn {
  const char16_t* label;
  const char16_t* variant;
  const char16_t* base;
};

// The label column and its base column share a name; only the variant column is read from the host
// alone. For example, i_m_p_tarifa1 takes i_m_p_tarifa_d1 when that is non-zero, and i_m_p_tarifa1
// otherwise.
constexpr std::array<PriceColumn, 12> kPrices = {{
    {u"i_m_p_tarifa1", u"i_m_p_tarifa_d1", u"i_m_p_tarifa1"},
    {u"i_m_p_tarifa2", u"i_m_p_tarifa_d2", u"i_m_p_tarifa2"},
    {u"i_m_p_tarifa3", u"i_m_p_tarifa_d3", u"i_m_p_tarifa3"},
    {u"i_m_p_tarifa1s", u"i_m_p_tarifa_d1s", u"i_m_p_tarifa1s"},
    {u"i_m_p_tarifa2s", u"i_m_p_tarifa_d2s", u"i_m_p_tarifa2s"},
    {u"i_m_p_tarifa3s", u"i_m_p_tarifa_d3s", u"i_m_p_tarifa3s"},
    {u"i_m_p_tarifa1_iva", u"i_m_p_tarifa_d1_iva", u"i_m_p_tarifa1_iva"},
    {u"i_m_p_tarifa2_iva", u"i_m_p_tarifa_d2_iva", u"i_m_p_tarifa2_iva"},
    {u"i_m_p_tarifa3_iva", u"i_m_p_tarifa_d3_iva", u"i_m_p_tarifa3_iva"},
    {u"i_m_p_tarifa1s_iva", u"i_m_p_tarifa_d1s_iva", u"i_m_p_tarifa1s_iva"},
    {u"i_m_p_tarifa2s_iva", u"i_m_p_tarifa_d2s_iva", u"i_m_p_tarifa2s_iva"},
    {u"i_m_p_tarifa3s_iva", u"i_m_p_tarifa_d3s_iva", u"i_m_p_tarifa3s_iva"},
}};

// Prices written without a variant price: after the sixth and after the twelfth price.
constexpr std::array<const char16_t*, 2> kPlainAfterSixth = {u"i_m_p_tarifa_proveedor", u"i_m_p_precio_coste"};
// These are written from inside the price loop: the first list right after index 5, the second
// right after index 11.
constexpr std::array<const char16_t*, 2> kPlainAfterTwelfth = {u"i_m_p_tarifa_proveedor_iva",
                                                               u"i_m_p_precio_coste_iva"};

struct PropertyColumn {
  const char16_t* prefix;
  int size;
  const char16_t* host;
};

// Each prefix gets the group number 1 to 5 appended, giving NOMBRE_PROPIEDAD1 to NOMBRE_PROPIEDAD5
// and so on. These are text columns of size 15, 30 and 45. The host column holds the property of
// the current row.
constexpr std::array<PropertyColumn, 3> kPropertyColumns = {{
    {u"NOMBRE_PROPIEDAD", 15, u"nombre_propiedad"},
    {u"VALOR_PROPIEDAD", 30, u"valor_propiedad"},
    {u"DESCRIPCION_PROPIEDAD", 45, u"descripcion_propiedad"},
}};
constexpr int kPropertyGroups = 5;

// The copied structure may carry required flags; clearing them lets a row post with the columns
// the fill leaves empty.
void NotRequired(TDataSet* data) {
  for (int i = 0; i < data->FieldCount(); ++i) data->Fields(i)->SetRequired(false);
}

// Label columns paired with the host columns of the same name.
std::vector<std::pair<TField*, TField*>> SameNamedColumns(TDataSet* labelData, TDataSet* hostData) {
  std::vector<std::pair<TField*, TField*>> pairs;
  // A label column with no host column of the same name is left out, so the copy never writes it.
  for (int i = 0; i < labelData->FieldCount(); ++i) {
    TField* label = labelData->Fields(i);
    if (TField* host = hostData->FindField(label->FieldName())) pairs.emplace_back(label, host);
  }
  return pairs;
}

void CopySameNamed(const std::vector<std::pair<TField*, TField*>>& pairs) {
  // Copies the raw value, so it does not go through any AsX conversion.
  for (const auto& [label, host] : pairs) label->SetValue(host->Raw());
}

void BuildArticleStructure(TJvMemoryData* labelData, TIBQuery* hostData) {
  {
    // The statement is opened on the host's database and transaction only to copy its columns. The
    // block bounds the query's lifetime, so it is closed and destroyed before the property columns
    // are added.
    TIBQuery article(nullptr);
    article.SetDatabase(hostData->Database());
    article.SetTransaction(hostData->Transaction());
    article.SQL()->Clear();
    article.SQL()->Add(ArticleLabelStatement());
    article.Open();
    labelData->Close();
    labelData->CopyStructure(&article);
    NotRequired(labelData);
    article.Close();
  }
  // The fifteen property columns are created while the label set is closed. The set is opened only
  // after all of them are in place.
  for (int n = 1; n <= kPropertyGroups; ++n) {
    for (const PropertyColumn& column : kPropertyColumns) {
      const UnicodeString name = column.prefix + IntToStr(n);
      auto* field = new TStringField(labelData);
      field->SetName(labelData->Name() + name);
      field->SetFieldName(name);
      field->SetSize(column.size);
      field->SetRequired(false);
      field->SetDataSet(labelData);
    }
  }
  labelData->Open();
}

}  // namespace

AnsiString ArticleLabelStatement() {
  // Each price is selected twice, once under its _iva name, from the same article column;
  // a.tarifa1, for example, feeds both i_m_p_tarifa1 and i_m_p_tarifa1_iva. The outer joins keep
  // an article that has no breakdown or no barcode, with those columns null.
  return AnsiString(
      "select a.articulo_ as codigo_articulo, d.desglose_ as desglose_articulo, a.nombre as nombre_articulo, a.*, "
      "m.*, "
      "a.tarifa1 as i_m_p_tarifa1, a.tarifa2 as i_m_p_tarifa2, a.tarifa3 as i_m_p_tarifa3, "
      "a.tarifa1s as i_m_p_tarifa1s, a.tarifa2s as i_m_p_tarifa2s, a.tarifa3s as i_m_p_tarifa3s, "
      "a.ptp as i_m_p_tarifa_proveedor, a.preciocoste as i_m_p_precio_coste, "
      "a.tarifa1 as i_m_p_tarifa1_iva, a.tarifa2 as i_m_p_tarifa2_iva, a.tarifa3 as i_m_p_tarifa3_iva, "
      "a.tarifa1s as i_m_p_tarifa1s_iva, a.tarifa2s as i_m_p_tarifa2s_iva, a.tarifa3s as i_m_p_tarifa3s_iva, "
      "a.ptp as i_m_p_tarifa_proveedor_iva, a.preciocoste as i_m_p_precio_coste_iva, "
      "c.codigo_ as c_b_codigo_barras from articulo a "
      "left outer join marca m on (a.marca_=m.marca_) "
      "left outer join desglose d on (a.articulo_=d.articulo_) "
      "left outer join codigobarras c on (a.articulo_=c.articulo_ and d.desglose_=c.desglose_) ");
}

void FillArticleLabelData(TJvMemoryData* labelData, TIBQuery* hostData) {
  BuildArticleStructure(labelData, hostData);

  const HostColumn hostDesglose(hostData, u"desglose_articulo");
  const HostColumn hostCantidadDesglose(hostData, u"cantidad_desglose");
  const HostColumn hostCantidad(hostData, u"cantidad");
  const HostColumn hostCodigo(hostData, u"codigo_articulo");
  const HostColumn hostNombre(hostData, u"nombre_articulo");
  const HostColumn hostBarCode(hostData, u"c_b_codigo_barras");
  const HostColumn hostWarehouse(hostData, u"almacen_desglose");
  std::vector<HostColumn> hostProperty;
  for (const PropertyColumn& column : kPropertyColumns) hostProperty.emplace_back(hostData, column.host);

  TField* labelCodigo = labelData->FieldByName(u"codigo_articulo");
  TField* labelDesglose = labelData->FieldByName(u"desglose_articulo");
  TField* labelNombre = labelData->FieldByName(u"nombre_articulo");
  TField* labelBarCode = labelData->FieldByName(u"c_b_codigo_barras");
  struct Price {
    TField* label;
    HostColumn variant;
    HostColumn base;
  };
  std::vector<Price> prices;
  for (const PriceColumn& p : kPrices)
    prices.push_back({labelData->FieldByName(p.label), HostColumn(hostData, p.variant), HostColumn(hostData, p.base)});
  struct Plain {
    TField* label;
    HostColumn host;
  };
  std::vector<Plain> afterSixth;
  std::vector<Plain> afterTwelfth;
  for (const char16_t* name : kPlainAfterSixth) afterSixth.push_back({labelData->FieldByName(name), {hostData, name}});
  for (const char16_t* name : kPlainAfterTwelfth)
    afterTwelfth.push_back({labelData->FieldByName(name), {hostData, name}});
  std::array<std::array<TField*, 3>, kPropertyGroups> labelProperty{};
  for (int n = 0; n < kPropertyGroups; ++n)
    for (std::size_t k = 0; k < kPropertyColumns.size(); ++k)
      labelProperty[static_cast<std::size_t>(n)][k] =
          labelData->FieldByName(kPropertyColumns[k].prefix + IntToStr(n + 1));
  // The host's structure does not change during the fill: pair the columns once.
  // A column that the steps after the copy always write again is left out when
  // the copy could not fail either (same kind of value on both sides).
  std::vector<TField*> rewritten = {labelCodigo, labelDesglose, labelNombre, labelBarCode};
  for (const Price& p : prices) rewritten.push_back(p.label);
  for (const Plain& p : afterSixth) rewritten.push_back(p.label);
  for (const Plain& p : afterTwelfth) rewritten.push_back(p.label);
  std::vector<std::pair<TField*, TField*>> sameNamed;
  for (const auto& pair : SameNamedColumns(labelData, hostData)) {
    const bool sameKind = pair.first->IsNumeric() == pair.second->IsNumeric() &&
                          pair.first->DataType() != TFieldType::ftUnknown;
    // For example, codigo_articulo is text on both sides and is written again below, so it is
    // dropped from the copy. A same-named column of a different kind stays in the copy even when
    // it is rewritten afterwards.
    if (sameKind && std::find(rewritten.begin(), rewritten.end(), pair.first) != rewritten.end()) continue;
    sameNamed.push_back(pair);
  }

  hostData->First();
  while (!hostData->Eof()) {
    // A host row with a breakdown above 0 uses cantidad_desglose, otherwise cantidad. With a
    // breakdown of 2 and cantidad_desglose of 3, the row gives three labels; a count of 0 or less
    // skips the row.
    const int copies = hostDesglose->AsInteger() > 0 ? hostCantidadDesglose->AsInteger() : hostCantidad->AsInteger();
    if (copies < 1) {
      hostData->Next();
      continue;
    }
    // The property loop moves the cursor forward, so each copy returns to the group's first row
    // and reads the same rows again.
    TBookmark groupStart = hostData->GetBookmark();
    for (int copy = 0; copy < copies; ++copy) {
      hostData->GotoBookmark(groupStart);
      labelData->Append();
      CopySameNamed(sameNamed);
      labelCodigo->SetAsAnsiString(hostCodigo->AsAnsiString());
      labelDesglose->SetAsInteger(hostDesglose->AsInteger());
      labelNombre->SetAsAnsiString(hostNombre->AsAnsiString());
      for (std::size_t i = 0; i < prices.size(); ++i) {
        const double variant = prices[i].variant->AsFloat();
        // A variant price of 0 falls back to the base price: a variant of 0 and a base of 12.5
        // write 12.5.
        prices[i].label->SetAsFloat(variant == 0 ? prices[i].base->AsFloat() : variant);
        if (i == 5)
          for (const Plain& p : afterSixth) p.label->SetAsFloat(p.host->AsFloat());
        if (i == 11)
          for (const Plain& p : afterTwelfth) p.label->SetAsFloat(p.host->AsFloat());
      }
      labelBarCode->SetAsAnsiString(hostBarCode->AsAnsiString());

      // The property rule: the rows of the same article, variant and
      // warehouse that follow give up to five properties. Texts are compared
      // as their 8-bit characters: the locale's case-sensitive comparison
      // finds two texts equal only when they are the same characters.
      AnsiString warehouse = hostWarehouse->AsAnsiString();
      const AnsiString recordCodigo = labelCodigo->AsAnsiString();
      const AnsiString recordDesglose = labelDesglose->AsAnsiString();
      int n = 1;
      bool tookRow = false;
      // Each pass writes group n from the current row and steps forward. The loop stops when the
      // article, breakdown or warehouse changes, after five groups, or at the end of the host
      // rows. The breakdown is compared as text, taken from the label's integer value against the
      // host's own text.
      while (hostCodigo->AsAnsiString() == recordCodigo && hostDesglose->AsAnsiString() == recordDesglose &&
             hostWarehouse->AsAnsiString() == warehouse && n <= kPropertyGroups && !hostData->Eof()) {
        warehouse = hostWarehouse->AsAnsiString();
        const auto& group = labelProperty[static_cast<std::size_t>(n - 1)];
        for (std::size_t k = 0; k < group.size(); ++k) group[k]->SetAsAnsiString(hostProperty[k]->AsAnsiString());
        ++n;
        hostData->Next();
        tookRow = true;
      }
      // When the first row did not match, this step is what moves the cursor on; without it, the
      // outer loop would read the same row forever.
      if (!tookRow) hostData->Next();
      // After the last copy, the cursor stands past the rows it consumed, and the outer loop goes
      // on from there.
      labelData->Post();
    }
    hostData->FreeBookmark(groupStart);
  }
}

void FillGenericLabelData(TJvMemoryData* labelData, TDataSet* hostData) {
  labelData->Close();
  labelData->CopyStructure(hostData);
  NotRequired(labelData);
  labelData->Open();

  TField* numBultos = hostData->FindField(u"NUMBULTOS");
  const auto sameNamed = SameNamedColumns(labelData, hostData);
  hostData->First();
  while (!hostData->Eof()) {
    // A missing NUMBULTOS column, or a value of 1 or less, gives one copy; a value of 3 gives
    // three identical rows.
    int copies = 1;
    if (numBultos) {
      const int n = numBultos->AsInteger();
      if (n > 1) copies = n;
    }
    TBookmark row = hostData->GetBookmark();
    for (int copy = 0; copy < copies; ++copy) {
      hostData->GotoBookmark(row);
      labelData->Append();
      CopySameNamed(sameNamed);
      // The bookmark undoes this step for every copy but the last, which leaves the cursor on the
      // next host row.
      hostData->Next();
      labelData->Post();
    }
    hostData->FreeBookmark(row);
  }
}
