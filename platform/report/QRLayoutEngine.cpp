/*
 * Turns a report definition of bands and controls into laid-out pages that it hands to a printer
 * object. A Pass walks the report's records, taken from its data set or from OnNeedData. For each
 * record it prints group headers and footers, strings bands, the detail band and sub-detail bands
 * through PrintBand. PrintBand handles column and page breaks and places the band-relative items
 * built by LayoutControls and LayoutText at the running vertical position. A Context resolves
 * field names and report functions for expressions, which the pass compiles once per text. The
 * public entry points set up a printer, record it per report while the run lasts, and run one
 * pass, or one pass per report of a composite inside a single job.
 */
#include "platform/report/QRLayoutEngine.h"

#include <QFontMetricsF>
#include <QRectF>
#include <QString>
#include <algorithm>
#include <cmath>
#include <map>
#include <optional>

#include "platform/classes/TStrings.h"
#include "platform/data/TDataSet.h"
#include "platform/data/TField.h"
#include "platform/report/QRExpression.h"
#include "platform/report/QRFonts.h"
#include "platform/report/QRLabelSheet.h"
#include "platform/report/QRPageRenderer.h"
#include "platform/report/QRPrintDialogHook.h"
#include "platform/report/QRPrinters.h"
#include "platform/report/TQRChildBand.h"
#include "platform/report/TQRCompositeReport.h"
#include "platform/report/TQRDBImage.h"
#include "platform/report/TQRDBRichText.h"
#include "platform/report/TQRDBText.h"
#include "platform/report/TQRExpr.h"
#include "platform/report/TQRExprMemo.h"
#include "platform/report/TQRGroup.h"
#include "platform/report/TQRImage.h"
#include "platform/report/TQRLabel.h"
#include "platform/report/TQRMemo.h"
#include "platform/report/TQRRichText.h"
#include "platform/report/TQRShape.h"
#include "platform/report/TQRStringsBand.h"
#include "platform/report/TQRSubDetail.h"
#include "platform/report/TQRSysData.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/FormatFloat.h"
#include "platform/rtl/StrUtils.h"

namespace {

// Tolerance in millimetres for deciding that the running position already sits at the top of a
// column or page.
constexpr double kEps = 1e-6;
// One screen pixel of the form files (96 per inch), for frame and pen widths.
constexpr double kMmPerPixel = 25.4 / 96.0;

// Swaps the low and high colour bytes of the ColorToRGB word and sets the top byte to 0xFF, so the
// colour is opaque; for example 0x0000FF becomes 0xFFFF0000.
QRColor ToColor(TColor c) {
  const std::uint32_t bgr = ColorToRGB(c);
  return 0xFF000000u | ((bgr & 0xFFu) << 16) | (bgr & 0xFF00u) | ((bgr >> 16) & 0xFFu);
}

// Only the low 24 bits are compared, so any colour whose three colour bytes are all 0xFF counts as
// white and gets no background fill.
bool IsWhite(TColor c) {
  return (ColorToRGB(c) & 0xFFFFFFu) == 0xFFFFFFu;
}

// Converts a font to the renderer's spec; a negative Height is a pixel height turned into points,
// e.g. -16 at 96 pixels per inch gives 16 * 72 / 96 = 12 pt, while a positive one uses Size,
// raised to at least 1 pt.
QRFontSpec ToSpec(const TFont& f) {
  QRFontSpec s;
  s.Family = f.Name();
  s.SizePt = f.Height() < 0 ? -f.Height() * 72.0 / TFont::PixelsPerInch : std::max(1, f.Size());
  s.Bold = f.HasStyle(fsBold);
  s.Italic = f.HasStyle(fsItalic);
  s.Underline = f.HasStyle(fsUnderline);
  s.StrikeOut = f.HasStyle(fsStrikeOut);
  s.Color = ToColor(f.Color());
  return s;
}

// Font metrics in the renderer's units, kept per font: label sheets repeat a
// handful of fonts thousands of times.
class Metrics {
 public:
  // Linear search by equality, which stays cheap because a report uses few distinct fonts; the
  // returned reference stays valid after later insertions because each metrics object lives on the
  // heap and the vector only moves the owning pointers.
  QFontMetricsF& For(const QRFontSpec& spec) {
    for (auto& [s, m] : cache_) {
      if (s == spec) return *m;
    }
    cache_.emplace_back(spec, std::make_unique<QFontMetricsF>(QRPageRenderer::MakeFont(spec)));
    return *cache_.back().second;
  }

 private:
  // Each font spec paired with the metrics built from the renderer's font for it.
  std::vector<std::pair<QRFontSpec, std::unique_ptr<QFontMetricsF>>> cache_;
};

// Joins the lines with a single newline between them and none at the end; an empty list gives an
// empty string.
UnicodeString JoinLines(const TStrings& lines) {
  UnicodeString out;
  for (int i = 0; i < lines.Count(); ++i) {
    if (i > 0) out += u'\n';
    out += lines.Strings(i);
  }
  return out;
}

// The visible text of rich text: control words and groups of RTF dropped.
UnicodeString PlainFromRtf(const UnicodeString& rtf) {
  // Text that does not start with "{\rtf" is taken as plain already and returned unchanged.
  if (rtf.rfind(u"{\\rtf", 0) != 0) return rtf;
  UnicodeString out;
  int depth = 0;
  // Depth of the group whose content is being dropped, or -1 when none is; groups nested inside it
  // do not change it, because the test for a new skipped group runs only when skipDepth is
  // negative.
  int skipDepth = -1;  // inside {\fonttbl ...}, {\colortbl ...}, {\* ...}
  for (size_t i = 0; i < rtf.size(); ++i) {
    const char16_t c = rtf[i];
    if (c == u'{') {
      ++depth;
      if (skipDepth < 0 && i + 1 < rtf.size() && rtf[i + 1] == u'\\') {
        // Twelve characters after the brace are enough to test for each of the destination words
        // below.
        const UnicodeString head = rtf.substr(i + 1, 12);
        if (head.rfind(u"\\fonttbl", 0) == 0 || head.rfind(u"\\colortbl", 0) == 0 ||
            head.rfind(u"\\*", 0) == 0 || head.rfind(u"\\stylesheet", 0) == 0 ||
            head.rfind(u"\\info", 0) == 0) {
          skipDepth = depth;
        }
      }
    } else if (c == u'}') {
      // Closing the skipped group itself resumes output; closing a group nested inside it does
      // not.
      if (depth == skipDepth) skipDepth = -1;
      --depth;
    } else if (c == u'\\') {
      size_t j = i + 1;
      // An escaped backslash or brace is literal text: it is emitted and both characters are
      // consumed.
      if (j < rtf.size() && (rtf[j] == u'\\' || rtf[j] == u'{' || rtf[j] == u'}')) {
        if (skipDepth < 0) out += rtf[j];
        i = j;
        continue;
      }
      // The two hex digits become one character whose code equals the byte value; i jumps past
      // both digits even when they are not all present.
      if (j < rtf.size() && rtf[j] == u'\'') {  // \'hh: a byte of the code page
        if (skipDepth < 0 && j + 2 < rtf.size()) {
          out +=
              static_cast<char16_t>(std::stoi(std::string{char(rtf[j + 1]), char(rtf[j + 2])}, nullptr, 16));
        }
        i = j + 2;
        continue;
      }
      // A control word is its letters, then an optional signed number, then at most one space that
      // delimits it and is consumed with it.
      UnicodeString word;
      while (j < rtf.size() && ((rtf[j] >= u'a' && rtf[j] <= u'z') || (rtf[j] >= u'A' && rtf[j] <= u'Z')))
        word += rtf[j++];
      while (j < rtf.size() && (rtf[j] == u'-' || (rtf[j] >= u'0' && rtf[j] <= u'9'))) ++j;
      if (j < rtf.size() && rtf[j] == u' ') ++j;
      // Only par and line turn into line breaks and only tab into a space; every other control
      // word yields nothing.
      if (skipDepth < 0 && (word == u"par" || word == u"line")) out += u'\n';
      if (skipDepth < 0 && word == u"tab") out += u' ';
      // One less than j because the for loop increments i again.
      i = j - 1;
    } else if (c != u'\r' && c != u'\n' && skipDepth < 0 && depth > 0) {
      out += c;
    }
  }
  while (!out.empty() && out.back() == u'\n') out.pop_back();
  // Trailing newlines have been trimmed so that a closing \par adds no empty last line.
  return out;
}

struct FieldValue {
  QRValue Value;
  TField* Field = nullptr;
};

// Maps a field to an expression value by its data type: the three integer types are read through
// AsLargeInt, float and BCD through AsFloat, date and time types as a date value, and every other
// type as its string. A missing field and a null value both give Null.
QRValue ValueOf(TField* f) {
  if (f == nullptr || f->IsNull()) return QRValue::Null();
  switch (f->DataType()) {
    case TFieldType::ftSmallint:
    case TFieldType::ftInteger:
    case TFieldType::ftLargeint:
      return QRValue::Num(static_cast<double>(f->AsLargeInt()), true);
    case TFieldType::ftFloat:
    case TFieldType::ftBCD:
      return QRValue::Num(f->AsFloat());
    case TFieldType::ftDate:
    case TFieldType::ftTime:
    case TFieldType::ftDateTime:
      return QRValue::DateTime(f->AsDateTime());
    case TFieldType::ftBoolean:
      return QRValue::Boolean(f->AsBoolean());
    default:
      return QRValue::Str(f->AsString());
  }
}

bool IsDateField(const TField* f) {
  const TFieldType t = f->DataType();
  return t == TFieldType::ftDate || t == TFieldType::ftTime || t == TFieldType::ftDateTime;
}

class Pass;

// Expression context of a pass: names resolve to strings band items or data set fields, and
// function names to built-in or user report functions.
class Context : public QRExprContext {
 public:
  explicit Context(Pass& pass) : pass_(pass) {}
  std::optional<QRValue> Lookup(const UnicodeString& name) override;
  std::optional<QRValue> ReportFunction(const UnicodeString& upperName) override;

 private:
  Pass& pass_;
  // Nesting depth of user report functions being evaluated, used to stop one that calls itself.
  int depth_ = 0;
};

// One generation of a report.
class Pass {
 public:
  // `inJob`: the pass adds its pages to a job that the caller began and ends.
  Pass(TQuickRep& report, TQRPrinter& printer, bool inJob = false)
      : report_(report), printer_(printer), context_(*this), inJob_(inJob) {}

  void Run();

  // The accessors below are what Context reads while an expression is evaluated.
  TQuickRep& Report() { return report_; }
  int PageNumber() const { return pageNumber_; }
  int ColumnNumber() const { return column_ + 1; }
  int DetailNumber() const { return detailNumber_; }
  // The data set being walked: a sub-detail's set while its rows print, otherwise the report's
  // own.
  TDataSet* CurrentDataSet() const { return currentDataSet_; }
  // The strings band printing and its current item, if one prints.
  const TQRStringsBand* CurrentStringsBand() const { return stringsBand_; }
  const UnicodeString& CurrentItem() const { return stringsItem_; }
  // Expressions are cached by their text in a map, so every use of the same text shares one
  // object. That object is the one Accumulate feeds, so aggregates are read back by the label that
  // shows them. Map nodes never move, so the returned reference stays valid across later
  // insertions.
  QRExpression& Compiled(const UnicodeString& text) {
    auto it = expressions_.find(text);
    if (it == expressions_.end()) it = expressions_.emplace(text, QRExpression(text)).first;
    return it->second;
  }

 private:
  // All values in millimetres; Bottom is the lowest point the flow may reach, and the page footer
  // starts there.
  struct Geometry {
    double Left = 0, Top = 0, Bottom = 0, Width = 0, ColumnWidth = 0, ColumnSpace = 0;
    int Columns = 1;
  };

  // Page-level bands span the full printable width and do not break columns; a child band follows
  // its parent, and a child without a parent counts as a column band.
  bool ColumnBand(const TQRCustomBand* band) const {
    switch (band->BandType()) {
      case rbTitle:
      case rbPageHeader:
      case rbPageFooter:
      case rbSummary:
      case rbOverlay:
        return false;
      case rbChild: {
        const auto* child = dynamic_cast<const TQRChildBand*>(band);
        return child != nullptr && child->ParentBand() != nullptr ? ColumnBand(child->ParentBand()) : true;
      }
      default:
        return true;
    }
  }

  void StartPage();
  void FinishPage(bool last);
  void NextColumnOrPage();
  // Prints a band (and its child bands) in the flow; false when its
  // BeforePrint said not to print it.
  bool PrintBand(TQRCustomBand* band);
  void PlaceBand(TQRCustomBand* band, double x, double y, double height, std::vector<QRPageItem>& items);
  double LayoutControls(TQRCustomBand* band, std::vector<QRPageItem>& items);
  void LayoutText(TQRCustomLabel& label, UnicodeString text, std::vector<QRPageItem>& items, double& bottom);
  UnicodeString TextOf(TQRCustomLabel& label);
  void AddFrame(const TQRFrame& frame, const QRRectMm& box, std::vector<QRPageItem>& items);
  void Records();
  void DetailRecord();
  // A strings band, once per item (before or after the detail band, as it says).
  void StringsBand(TQRStringsBand& band);
  void SubDetails();
  void UpdateGroups(bool first);
  void CloseGroups(size_t from);
  void Accumulate();

  // Inside a composite job the composite begins and ends the document, so the pass must not.
  void Begin() {
    if (!inJob_) printer_.BeginDoc();
  }
  void End() {
    if (!inJob_) printer_.EndDoc();
  }

  TQuickRep& report_;
  TQRPrinter& printer_;
  Context context_;
  bool inJob_ = false;
  Geometry g_;
  // The page being filled; it is moved into the printer by FinishPage.
  QRPage page_;
  // Keeps FinishPage from adding the same page twice.
  bool pageOpen_ = false;
  // Set while a page header or footer prints, so that those bands never trigger forced or overflow
  // breaks, which would re-enter StartPage or FinishPage.
  bool inPageBand_ = false;
  int pageNumber_ = 0;
  // Zero-based here, while ColumnNumber reports it one-based.
  int column_ = 0;
  // Top of the next band on the page, in millimetres.
  double y_ = 0;
  // Where columns begin, below the page header and title, so a new column restarts there rather
  // than at the top margin.
  double columnTop_ = 0;
  // Counts detail records over the whole run; it is never reset on a new page.
  int detailNumber_ = 0;
  TDataSet* currentDataSet_ = nullptr;
  TQRCustomBand* detail_ = nullptr;  // the report's detail band (a strings band is none)
  // Set only while a strings band prints, so that Lookup can map the band's name to the current
  // item.
  const TQRStringsBand* stringsBand_ = nullptr;
  UnicodeString stringsItem_;
  std::vector<TQRStringsBand*> stringsBands_;
  std::map<UnicodeString, QRExpression> expressions_;
  std::vector<TQRGroup*> groups_;
  // One slot per group in groups_; an empty slot means that group is not open, so its header is
  // not reprinted on a new page.
  std::vector<std::optional<QRValue>> groupValues_;
  std::vector<TQRSubDetail*> subDetails_;
  Metrics metrics_;
};

// Resolves a name in order: the name of the strings band now printing, then fields of the current
// data set, then fields of the report's data set.
std::optional<QRValue> Context::Lookup(const UnicodeString& name) {
  // A strings band's name stands for the item it prints.
  if (const TQRStringsBand* band = pass_.CurrentStringsBand();
      band != nullptr && SameText(band->Name(), name)) {
    return QRValue::Str(pass_.CurrentItem());
  }
  std::vector<TDataSet*> sets;
  if (pass_.CurrentDataSet() != nullptr) sets.push_back(pass_.CurrentDataSet());
  if (pass_.Report().DataSet() != nullptr) sets.push_back(pass_.Report().DataSet());
  UnicodeString field = name;
  UnicodeString prefix;
  // A qualified name such as "Orders.Total" splits at its last dot into data set prefix and field
  // name.
  if (const size_t dot = name.rfind(u'.'); dot != UnicodeString::npos) {
    prefix = name.substr(0, dot);
    field = name.substr(dot + 1);
  }
  // The first search honours the prefix; inactive sets are passed over.
  for (TDataSet* ds : sets) {
    if (!prefix.empty() && !SameText(ds->Name(), prefix)) continue;
    if (!ds->Active()) continue;
    if (TField* f = ds->FindField(field)) return ValueOf(f);
  }
  // The second search ignores the prefix, so a qualified name whose prefix matches no set still
  // finds a field of the same bare name.
  for (TDataSet* ds : sets) {
    if (!ds->Active()) continue;
    if (TField* f = ds->FindField(field)) return ValueOf(f);
  }
  return std::nullopt;
}

// Built-in names come first, so a user function with the same name is never reached; user
// functions match by name without regard to case.
std::optional<QRValue> Context::ReportFunction(const UnicodeString& upperName) {
  if (upperName == u"PAGENUMBER") return QRValue::Num(pass_.PageNumber(), true);
  if (upperName == u"COLUMNNUMBER") return QRValue::Num(pass_.ColumnNumber(), true);
  if (upperName == u"REPORTTITLE") return QRValue::Str(pass_.Report().ReportTitle());
  if (upperName == u"DETAILNUMBER" || upperName == u"RECORDNUMBER")
    return QRValue::Num(pass_.DetailNumber(), true);
  const TQRFunctionList& functions = pass_.Report().Functions();
  for (int i = 0; i < functions.Count(); ++i) {
    if (!SameText(functions.Names()[static_cast<size_t>(i)], upperName)) continue;
    const UnicodeString expr = functions.Expression(upperName);
    // A user function with a blank expression yields Null rather than an error.
    if (Trim(expr).empty()) return QRValue::Null();
    // Nesting deeper than sixteen levels is taken as a function that refers to itself, and an
    // error is thrown.
    if (depth_ > 16) throw EConvertError(u"The report function " + upperName + u" refers to itself");
    ++depth_;
    QRValue v = pass_.Compiled(expr).Evaluate(*this);
    --depth_;
    return v;
  }
  return std::nullopt;
}

// Sets up page geometry and the band lists, then prints page header and title, records, summary
// and last footer in that order.
void Pass::Run() {
  QRFonts::RegisterShippedFonts();
  const TQRPage& p = report_.Page();
  g_.Left = p.LeftMarginMm();
  g_.Top = p.TopMarginMm();
  g_.Width = std::max(0.0, p.WidthMm() - p.LeftMarginMm() - p.RightMarginMm());
  g_.Columns = std::max(1, p.Columns());
  g_.ColumnSpace = p.ColumnSpaceMm();
  // Printable width minus the gaps, shared equally; e.g. 190 mm with 3 columns and 5 mm gaps gives
  // (190 - 10) / 3 = 60 mm per column.
  g_.ColumnWidth = std::max(0.0, (g_.Width - (g_.Columns - 1) * g_.ColumnSpace) / g_.Columns);
  g_.Bottom = QRLabelSheet::ColumnBottom(report_).Value;

  // Collects groups, sub-details and strings bands that belong to this report, either with no
  // master or with the report as master, plus the first plain detail band.
  for (TQRCustomBand* band : report_.BandList()) {
    if (auto* group = dynamic_cast<TQRGroup*>(band); group != nullptr && band->BandType() == rbGroupHeader) {
      if (group->Master() == nullptr || group->Master() == &report_) groups_.push_back(group);
    }
    if (auto* sub = dynamic_cast<TQRSubDetail*>(band)) {
      if (sub->Master() == nullptr || sub->Master() == &report_) subDetails_.push_back(sub);
    }
    if (auto* strings = dynamic_cast<TQRStringsBand*>(band)) {
      if (strings->Master() == nullptr || strings->Master() == &report_) stringsBands_.push_back(strings);
    } else if (band->BandType() == rbDetail && detail_ == nullptr) {
      detail_ = band;
    }
  }
  groupValues_.assign(groups_.size(), std::nullopt);

  // A composite sets its own title for the whole job, so a pass inside a job leaves it alone.
  if (!inJob_) printer_.SetTitle(report_.ReportTitle());
  Begin();
  bool printReport = true;
  // BeforePrint can cancel the run; the document begun just above is still ended.
  report_.BeforePrint(&report_, printReport);
  if (!printReport) {
    End();
    return;
  }

  TDataSet* ds = report_.DataSet();
  // An inactive data set is opened before its emptiness is tested.
  if (ds != nullptr && !ds->Active()) ds->Open();
  const bool empty = ds != nullptr ? ds->IsEmpty() : false;
  // An empty data set without PrintIfEmpty ends the document without adding any page.
  if (empty && !report_.PrintIfEmpty()) {
    End();
    return;
  }
  StartPage();
  if (!empty) Records();
  if (TQRCustomBand* summary = report_.BandOfType(rbSummary)) PrintBand(summary);
  // The summary has printed in the flow; the last page footer prints only when the LastPageFooter
  // option is set.
  FinishPage(true);
  End();
  report_.AfterPrint(&report_);
}

// Opens a new page and prints the bands at its top: page header, then title on page 1, then column
// header, then repeated group headers.
void Pass::StartPage() {
  ++pageNumber_;
  page_ = QRPage{};
  page_.Width = Mm(report_.Page().WidthMm());
  page_.Height = Mm(report_.Page().LengthMm());
  pageOpen_ = true;
  column_ = 0;
  y_ = g_.Top;
  report_.OnStartPage(&report_);
  // The page header is left off page 1 unless the FirstPageHeader option is set.
  const bool header = pageNumber_ > 1 || (report_.Options() & (1u << FirstPageHeader)) != 0;
  if (TQRCustomBand* ph = report_.BandOfType(rbPageHeader); ph != nullptr && header) {
    inPageBand_ = true;
    PrintBand(ph);
    inPageBand_ = false;
  }
  if (pageNumber_ == 1) {
    if (TQRCustomBand* title = report_.BandOfType(rbTitle)) PrintBand(title);
  }
  // Recorded after the title, so columns on page 1 start below it.
  columnTop_ = y_;
  if (TQRCustomBand* ch = report_.BandOfType(rbColumnHeader)) PrintBand(ch);
  // Open groups that ask for it show their header again on the new page.
  if (pageNumber_ > 1) {
    for (size_t i = 0; i < groups_.size(); ++i) {
      if (groups_[i]->ReprintOnNewPage() && groupValues_[i]) PrintBand(groups_[i]);
    }
  }
}

// Prints the page footer at the bottom of the flow and hands the page to the printer; a second
// call for a page already added does nothing.
void Pass::FinishPage(bool last) {
  if (!pageOpen_) return;
  TQRCustomBand* pf = report_.BandOfType(rbPageFooter);
  if (pf != nullptr && (!last || (report_.Options() & (1u << LastPageFooter)) != 0)) {
    inPageBand_ = true;
    // Column reset so that COLUMNNUMBER evaluates to 1 inside the page footer.
    column_ = 0;
    y_ = g_.Bottom;
    PrintBand(pf);
    inPageBand_ = false;
  }
  report_.OnEndPage(&report_);
  pageOpen_ = false;
  // The page is moved into the printer and page_ starts over empty.
  printer_.AddPage(std::move(page_));
  page_ = QRPage{};
}

// Moves to the next column, printing the column header there, or past the last column to a new
// page.
void Pass::NextColumnOrPage() {
  if (column_ + 1 < g_.Columns) {
    ++column_;
    y_ = columnTop_;
    if (TQRCustomBand* ch = report_.BandOfType(rbColumnHeader)) PrintBand(ch);
    return;
  }
  FinishPage(false);
  StartPage();
}

// Runs BeforePrint, handles forced and overflow breaks, lays out and places the band, advances y_,
// runs AfterPrint, then prints the child band the same way.
bool Pass::PrintBand(TQRCustomBand* band) {
  bool printBand = true;
  band->BeforePrint(band, printBand);
  if (!printBand) {
    band->AfterPrint(band, false);
    return false;
  }
  const bool columnBand = ColumnBand(band);
  // At the top means at the column top for column bands and at the top margin for page-level
  // bands.
  const bool atTop = std::fabs(y_ - (columnBand ? columnTop_ : g_.Top)) < kEps;
  if (!inPageBand_ && band->BandType() != rbColumnHeader) {
    // A forced new page is skipped at the top of the first column, so it never produces a blank
    // page.
    if (band->ForceNewPage() && !(atTop && column_ == 0)) {
      FinishPage(false);
      StartPage();
    } else if (band->ForceNewColumn() && columnBand && !atTop) {
      NextColumnOrPage();
    }
  }
  std::vector<QRPageItem> items;
  // Layout comes before the fit check because stretched text decides the band's height; items are
  // band-relative, so a later move does not change them.
  const double height = LayoutControls(band, items);
  if (!inPageBand_) {
    // A band that does not fit goes to the next column or page; one taller
    // than a whole column prints where it stands rather than loop for ever.
    const double top = columnBand ? columnTop_ : g_.Top;
    // Moves on only when the band does not fit and the flow is not already at the top, so a band
    // taller than a whole column prints where it is instead of breaking for ever.
    if (!QRLabelSheet::Fits(Mm(g_.Bottom - y_), Mm(height)) && std::fabs(y_ - top) > kEps) {
      if (columnBand) {
        NextColumnOrPage();
      } else {
        FinishPage(false);
        StartPage();
      }
    }
  }
  // A band aligned to the bottom goes to the foot of the page (above the page footer).
  if (band->AlignToBottom() && !inPageBand_ && y_ + height < g_.Bottom) y_ = g_.Bottom - height;
  // Column bands shift by whole column pitches; e.g. column_ 1 with 60 mm columns and 5 mm gaps
  // starts 65 mm past the left margin.
  const double x = g_.Left + (columnBand ? column_ * (g_.ColumnWidth + g_.ColumnSpace) : 0.0);
  PlaceBand(band, x, y_, height, items);
  y_ += height;
  band->AfterPrint(band, true);
  // A band that names itself as its child is not printed again.
  if (TQRCustomBand* child = band->ChildBand(); child != nullptr && child != band) PrintBand(child);
  return true;
}

// Appends the band's background, its items shifted from band coordinates to page coordinates, and
// its frame, in that order, so the frame lies on top.
void Pass::PlaceBand(TQRCustomBand* band, double x, double y, double height, std::vector<QRPageItem>& items) {
  const double width = band->Size().NativeWidth() / 10.0;
  // A band with no width of its own takes the column width.
  const QRRectMm box{Mm(x), Mm(y), Mm(width > 0 ? width : g_.ColumnWidth), Mm(height)};
  if (!band->TransparentBand() && !IsWhite(band->Color())) {
    QRShapeItem fill;
    fill.Box = box;
    fill.Pen = false;
    fill.Brush = QRBrushStyle::Solid;
    fill.BrushColor = ToColor(band->Color());
    page_.Items.push_back(fill);
  }
  for (QRPageItem& item : items) {
    std::visit(
        [&](auto& it) {
          it.Box.Left += Mm(x);
          it.Box.Top += Mm(y);
        },
        item);
    page_.Items.push_back(std::move(item));
  }
  AddFrame(band->Frame(), box, page_.Items);
}

// Each enabled side becomes a separate line item; a clear pen or no side set draws nothing.
void Pass::AddFrame(const TQRFrame& frame, const QRRectMm& box, std::vector<QRPageItem>& items) {
  if (!frame.AnyFrame() || frame.Style() == psClear) return;
  const auto line = [&](Mm x0, Mm y0, Mm x1, Mm y1) {
    QRShapeItem s;
    s.Kind = QRShapeKind::Line;
    s.Box = QRRectMm{x0, y0, x1 - x0, y1 - y0};
    s.PenColor = ToColor(frame.Color());
    // Frame width is in form pixels with at least one, so the thinnest line is 25.4 / 96, about
    // 0.26 mm.
    s.PenWidth = Mm(std::max(1, frame.Width()) * kMmPerPixel);
    items.push_back(s);
  };
  if (frame.DrawTop()) line(box.Left, box.Top, box.Right(), box.Top);
  if (frame.DrawBottom()) line(box.Left, box.Bottom(), box.Right(), box.Bottom());
  if (frame.DrawLeft()) line(box.Left, box.Top, box.Left, box.Bottom());
  if (frame.DrawRight()) line(box.Right(), box.Top, box.Right(), box.Bottom());
}

// Picks the text by control kind: system data, a data field, an expression, a memo, an expression
// memo, and otherwise the caption.
UnicodeString Pass::TextOf(TQRCustomLabel& label) {
  if (auto* sys = dynamic_cast<TQRSysData*>(&label)) {
    UnicodeString value;
    switch (sys->Data()) {
      case qrsTime:
        value = TimeToStr(Time());
        break;
      case qrsDate:
        value = DateToStr(Date());
        break;
      case qrsDateTime:
        value = DateTimeToStr(Now());
        break;
      case qrsPageNumber:
        value = FloatToStr(pageNumber_);
        break;
      case qrsReportTitle:
        value = report_.ReportTitle();
        break;
      case qrsDetailCount:
        value = FloatToStr(report_.DataSet() != nullptr && report_.DataSet()->Active()
                               ? report_.DataSet()->RecordCount()
                               : 0);
        break;
      case qrsDetailNo:
        value = FloatToStr(detailNumber_);
        break;
    }
    // The control's own text is a prefix put before the system value.
    return sys->Text() + value;
  }
  if (auto* db = dynamic_cast<TQRDBText*>(&label)) {
    TDataSet* ds = db->DataSet();
    // A missing, inactive or empty data set, a missing field and a null value all print as empty
    // text.
    if (ds == nullptr || !ds->Active() || ds->IsEmpty()) return {};
    TField* f = ds->FindField(db->DataField());
    if (f == nullptr || f->IsNull()) return {};
    // A mask applies only to numeric and date fields; other types ignore it.
    if (!db->Mask().empty()) {
      if (f->IsNumeric()) return FormatFloat(db->Mask(), f->AsFloat());
      if (IsDateField(f)) return FormatDateTime(db->Mask(), f->AsDateTime());
    }
    // Memo fields print their full string rather than DisplayText.
    if (f->DataType() == TFieldType::ftMemo) return f->AsString();
    return f->DisplayText();
  }
  if (auto* expr = dynamic_cast<TQRExpr*>(&label)) {
    if (Trim(expr->Expression()).empty()) return {};
    const QRValue v = Compiled(expr->Expression()).Evaluate(context_);
    if (!expr->Mask().empty()) {
      if (v.Type == QRValue::Kind::Number) return FormatFloat(expr->Mask(), v.Number);
      // A date value keeps its serial number in Number, which is what the mask formats.
      if (v.Type == QRValue::Kind::Date) return FormatDateTime(expr->Mask(), v.Number);
    }
    return v.ToText();
  }
  if (auto* memo = dynamic_cast<TQRMemo*>(&label)) return JoinLines(memo->Lines());
  // Each line's {expression} parts are replaced by their values; the first following '}' closes a
  // part, so braces do not nest, and a '{' with no '}' throws.
  if (auto* em = dynamic_cast<TQRExprMemo*>(&label)) {
    UnicodeString out;
    bool firstLine = true;
    for (int i = 0; i < em->Lines().Count(); ++i) {
      const UnicodeString line = em->Lines().Strings(i);
      UnicodeString text;
      for (size_t k = 0; k < line.size(); ++k) {
        if (line[k] == u'{') {
          const size_t close = line.find(u'}', k + 1);
          if (close == UnicodeString::npos) throw EConvertError(u"'{' without '}' in: " + line);
          text += Compiled(line.substr(k + 1, close - k - 1)).Evaluate(context_).ToText();
          k = close;
        } else {
          text += line[k];
        }
      }
      // Blank lines are removed after the expressions are filled in, so a line whose values all
      // came out empty is dropped too.
      if (em->RemoveBlankLines() && Trim(text).empty()) continue;
      if (!firstLine) out += u'\n';
      out += text;
      firstLine = false;
    }
    return out;
  }
  return label.Caption();
}

// Builds the text item of a label in band coordinates and reports the label's lower edge through
// bottom, which LayoutControls uses to stretch the band.
void Pass::LayoutText(TQRCustomLabel& label, UnicodeString text, std::vector<QRPageItem>& items,
                      double& bottom) {
  // OnPrint may change the text, so it runs before anything is measured.
  label.OnPrint(&label, text);
  const TQRSize& size = label.Size();
  double left = size.NativeLeft() / 10.0, top = size.NativeTop() / 10.0;
  double width = size.NativeWidth() / 10.0, height = size.NativeHeight() / 10.0;
  QRTextItem t;
  t.Text = std::move(text);
  const TFont* font = &label.Font();
  if (label.ParentFont()) {
    // With ParentFont the band's font is used, or the report's when the band itself takes its
    // parent's font.
    if (auto* band = label.ParentBand()) font = band->ParentFont() ? &report_.Font() : &band->Font();
  }
  t.Font = ToSpec(*font);
  switch (label.Alignment()) {
    case TAlignment::taLeftJustify:
      t.HAlign = QRHAlign::Left;
      break;
    case TAlignment::taRightJustify:
      t.HAlign = QRHAlign::Right;
      break;
    case TAlignment::taCenter:
      t.HAlign = QRHAlign::Center;
      break;
  }
  // Metrics are in renderer units of kUnitsPerMm per millimetre, so each measure is divided by k
  // to get millimetres.
  QFontMetricsF& fm = metrics_.For(t.Font);
  const double k = QRPageRenderer::kUnitsPerMm;
  const QString qtext = QString::fromStdU16String(t.Text);
  const bool multiLine = qtext.contains(u'\n');
  // AlignToBand moves the box within the band's width before any AutoSize change.
  if (label.AlignToBand()) {
    const double bandWidth =
        label.ParentBand() != nullptr ? label.ParentBand()->Size().NativeWidth() / 10.0 : width;
    if (t.HAlign == QRHAlign::Right) left = bandWidth - width;
    if (t.HAlign == QRHAlign::Center) left = (bandWidth - width) / 2;
    if (t.HAlign == QRHAlign::Left) left = 0;
  }
  // AutoSize narrows or widens only single-line text; text with line breaks is measured for height
  // instead.
  if (label.AutoSize() && !multiLine) {
    // The box takes the width of its text, keeping the edge its alignment holds.
    const double textWidth = fm.horizontalAdvance(qtext) / k + 0.05;
    // Keeps the aligned edge; e.g. a right-aligned 40 mm box whose text needs 25.05 mm moves its
    // left edge 14.95 mm to the right.
    if (t.HAlign == QRHAlign::Right) left += width - textWidth;
    if (t.HAlign == QRHAlign::Center) left += (width - textWidth) / 2;
    width = textWidth;
    height = std::max(height, fm.height() / k);
  } else {
    t.WordWrap = label.WordWrap();
    if (label.AutoStretch() || label.AutoSize()) {
      // Width and word wrap are set on t before measuring because the measuring calls are handed t
      // itself; the very tall box leaves the height unbounded.
      t.Box.Width = Mm(width);
      const QRectF need = fm.boundingRect(QRectF(0, 0, width * k, 1e9), QRPageRenderer::TextFlags(t),
                                          QRPageRenderer::DrawnText(t, fm));
      height = std::max(height, need.height() / k);
    }
  }
  // Negative sizes are clamped to zero.
  t.Box = QRRectMm{Mm(left), Mm(top), Mm(std::max(0.0, width)), Mm(std::max(0.0, height))};
  // The background fill goes in before the text so that the text draws over it, and the frame goes
  // in after.
  if (!label.Transparent() && !IsWhite(label.Color())) {
    QRShapeItem fill;
    fill.Box = t.Box;
    fill.Pen = false;
    fill.Brush = QRBrushStyle::Solid;
    fill.BrushColor = ToColor(label.Color());
    items.push_back(fill);
  }
  bottom = std::max(bottom, top + height);
  const QRRectMm box = t.Box;
  items.push_back(std::move(t));
  AddFrame(label.Frame(), box, items);
}

// Lays out the band's visible controls into items in band coordinates and returns the band's
// height, which grows only for labels with AutoStretch.
double Pass::LayoutControls(TQRCustomBand* band, std::vector<QRPageItem>& items) {
  double height = band->Size().NativeHeight() / 10.0;
  double bottom = 0;
  bool stretch = false;
  std::vector<std::size_t> bandHeightLines;  // reach the band's bottom once it is known
  for (int i = 0; i < band->ControlCount(); ++i) {
    TControl* control = band->Controls(i);
    if (!control->Visible()) continue;
    if (auto* label = dynamic_cast<TQRCustomLabel*>(control)) {
      double b = 0;
      LayoutText(*label, TextOf(*label), items, b);
      // Every label is laid out, but only AutoStretch labels may make the band taller.
      if (label->AutoStretch()) {
        stretch = true;
        bottom = std::max(bottom, b);
      }
      continue;
    }
    auto* printable = dynamic_cast<TQRPrintable*>(control);
    if (printable == nullptr) continue;
    const TQRSize& s = printable->Size();
    // Control sizes are stored in tenths of a millimetre.
    const QRRectMm box{Mm(s.NativeLeft() / 10.0), Mm(s.NativeTop() / 10.0), Mm(s.NativeWidth() / 10.0),
                       Mm(s.NativeHeight() / 10.0)};
    if (auto* shape = dynamic_cast<TQRShape*>(control)) {
      QRShapeItem item;
      item.Box = box;
      item.Pen = shape->Pen().Style() != psClear;
      item.PenColor = ToColor(shape->Pen().Color());
      item.PenWidth = Mm(std::max(1, shape->Pen().Width()) * kMmPerPixel);
      item.Brush = shape->Brush().Style() == bsClear ? QRBrushStyle::Clear : QRBrushStyle::Solid;
      item.BrushColor = ToColor(shape->Brush().Color());
      // Lines copy the shape's pen and brush settings and take their box as a start point plus an
      // extent.
      const auto line = [&](Mm x0, Mm y0, Mm x1, Mm y1) {
        QRShapeItem l = item;
        l.Kind = QRShapeKind::Line;
        l.Box = QRRectMm{x0, y0, x1 - x0, y1 - y0};
        items.push_back(l);
      };
      const Mm midX = box.Left + box.Width / 2, midY = box.Top + box.Height / 2;
      switch (shape->Shape()) {
        case qrsRectangle:
          item.Kind = QRShapeKind::Rectangle;
          items.push_back(item);
          break;
        case qrsRoundRect:
          item.Kind = QRShapeKind::RoundRect;
          items.push_back(item);
          break;
        case qrsCircle:
          item.Kind = QRShapeKind::Ellipse;
          items.push_back(item);
          break;
        case qrsVertLine:
          line(midX, box.Top, midX, box.Bottom());
          break;
        case qrsHorLine:
          line(box.Left, midY, box.Right(), midY);
          break;
        case qrsTopAndBottom:
          line(box.Left, box.Top, box.Right(), box.Top);
          line(box.Left, box.Bottom(), box.Right(), box.Bottom());
          break;
        case qrsRightAndLeft:
          line(box.Left, box.Top, box.Left, box.Bottom());
          line(box.Right(), box.Top, box.Right(), box.Bottom());
          break;
        case qrsBandHeight:
          // The index of the line about to be added is kept, so its height can be set once the
          // band's final height is known.
          bandHeightLines.push_back(items.size());
          line(midX, box.Top, midX, box.Bottom());
          break;
      }
      continue;
    }
    std::string bytes;
    bool stretchImage = false, center = false;
    if (auto* image = dynamic_cast<TQRImage*>(control)) {
      bytes = image->Picture().ImageBytes();
      stretchImage = image->Stretch();
      center = image->Center();
    } else if (auto* dbImage = dynamic_cast<TQRDBImage*>(control)) {
      TDataSet* ds = dbImage->DataSet();
      // Missing data set, inactive set or missing field all leave the image empty; only its frame
      // is drawn.
      TField* f = ds != nullptr && ds->Active() ? ds->FindField(dbImage->DataField()) : nullptr;
      if (f != nullptr && !f->IsNull()) bytes = f->AsAnsiString().Bytes();
      stretchImage = dbImage->Stretch();
      center = dbImage->Center();
    } else if (auto* rich = dynamic_cast<TQRRichText*>(control)) {
      QRTextItem t;
      t.Box = box;
      // Rich text prints as plain wrapped text in the control's font; its RTF formatting is
      // dropped.
      t.Text = PlainFromRtf(JoinLines(rich->Lines()));
      t.Font = ToSpec(rich->Font());
      t.WordWrap = true;
      items.push_back(std::move(t));
      AddFrame(printable->Frame(), box, items);
      continue;
    } else if (auto* dbRich = dynamic_cast<TQRDBRichText*>(control)) {
      TDataSet* ds = dbRich->DataSet();
      TField* f = ds != nullptr && ds->Active() ? ds->FindField(dbRich->DataField()) : nullptr;
      QRTextItem t;
      t.Box = box;
      t.Text = f != nullptr ? PlainFromRtf(f->AsString()) : UnicodeString();
      t.Font = ToSpec(dbRich->Font());
      t.WordWrap = true;
      items.push_back(std::move(t));
      AddFrame(printable->Frame(), box, items);
      continue;
    } else {
      continue;
    }
    if (!bytes.empty()) {
      QRImageItem im;
      im.Box = box;
      im.Data = std::move(bytes);
      // Stretch wins over Center; with neither set the image is clipped to the box.
      im.Fit = stretchImage ? QRImageFit::Stretch : (center ? QRImageFit::Center : QRImageFit::Clip);
      items.push_back(std::move(im));
    }
    AddFrame(printable->Frame(), box, items);
  }
  const double bandHeight = stretch ? std::max(height, bottom) : height;
  for (const std::size_t i : bandHeightLines)
    if (auto* l = std::get_if<QRShapeItem>(&items[i])) l->Box.Height = Mm(bandHeight) - l->Box.Top;
  return bandHeight;
}

// Feeds the current record to every aggregate expression of this report's expression labels. It
// runs before the strings, detail and sub-detail bands of the record print, so their totals
// include it, while group headers printed just before do not.
void Pass::Accumulate() {
  for (TQRCustomBand* band : report_.BandList()) {
    for (int i = 0; i < band->ControlCount(); ++i) {
      auto* expr = dynamic_cast<TQRExpr*>(band->Controls(i));
      if (expr == nullptr || Trim(expr->Expression()).empty()) continue;
      if (expr->Master() != nullptr && expr->Master() != &report_) continue;
      QRExpression& e = Compiled(expr->Expression());
      if (e.HasAggregates()) e.Accumulate(context_);
    }
  }
}

// Finds the outermost group whose value has changed, closes it and every inner group (footers
// innermost first), then prints headers from that level inward. For example, with groups Country
// and City, a change of City alone prints the City footer and then the City header. On the first
// record every header prints.
void Pass::UpdateGroups(bool first) {
  for (size_t i = 0; i < groups_.size(); ++i) {
    const UnicodeString& text = groups_[i]->Expression();
    const QRValue v = Trim(text).empty() ? QRValue::Null() : Compiled(text).Evaluate(context_);
    if (first || !groupValues_[i] || !(*groupValues_[i] == v)) {
      if (!first) CloseGroups(i);
      for (size_t j = i; j < groups_.size(); ++j) {
        const UnicodeString& t = groups_[j]->Expression();
        QRValue value = Trim(t).empty() ? QRValue::Null() : Compiled(t).Evaluate(context_);
        // The value is kept once the header is out, so a page break while it
        // prints does not print it twice.
        groupValues_[j] = std::nullopt;
        PrintBand(groups_[j]);
        groupValues_[j] = std::move(value);
      }
      return;
    }
  }
}

// Walks from the innermost group outward down to from, printing footers and clearing the values so
// that closed groups do not reprint on a new page.
void Pass::CloseGroups(size_t from) {
  for (size_t j = groups_.size(); j-- > from;) {
    if (TQRCustomBand* footer = groups_[j]->FooterBand()) PrintBand(footer);
    groupValues_[j] = std::nullopt;
  }
}

// Prints each sub-detail's header, one band per row of its data set from the first, and its
// footer; an empty set is skipped unless PrintIfEmpty is set.
void Pass::SubDetails() {
  for (TQRSubDetail* sub : subDetails_) {
    TDataSet* ds = sub->DataSet();
    if (ds == nullptr) continue;
    if (!ds->Active()) ds->Open();
    ds->First();
    if (ds->Eof() && !sub->PrintIfEmpty()) continue;
    TDataSet* outer = currentDataSet_;
    // Lookups prefer the sub-detail's set while its rows print; the outer set comes back
    // afterwards.
    currentDataSet_ = ds;
    if (TQRCustomBand* header = sub->HeaderBand()) PrintBand(header);
    while (!ds->Eof()) {
      PrintBand(sub);
      ds->Next();
    }
    if (TQRCustomBand* footer = sub->FooterBand()) PrintBand(footer);
    currentDataSet_ = outer;
  }
}

void Pass::DetailRecord() {
  // Counted before any band prints, so DETAILNUMBER starts at 1.
  ++detailNumber_;
  Accumulate();
  for (TQRStringsBand* strings : stringsBands_) {
    if (strings->PrintBefore()) StringsBand(*strings);
  }
  if (detail_ != nullptr) PrintBand(detail_);
  for (TQRStringsBand* strings : stringsBands_) {
    if (!strings->PrintBefore()) StringsBand(*strings);
  }
  SubDetails();
}

// Prints the band once per item, with the item exposed under the band's name; an empty list prints
// nothing.
void Pass::StringsBand(TQRStringsBand& band) {
  for (int i = 0; i < band.Items().Count(); ++i) {
    stringsBand_ = &band;
    stringsItem_ = band.Items().Strings(i);
    PrintBand(&band);
  }
  stringsBand_ = nullptr;
  stringsItem_.clear();
}

// Drives the detail loop from the report's data set, or from OnNeedData when there is none,
// opening and closing groups around the records.
void Pass::Records() {
  TDataSet* ds = report_.DataSet();
  if (ds == nullptr) {
    // Without a data set the report asks OnNeedData for its records; with no
    // handler either, the detail band prints once.
    if (report_.OnNeedData) {
      bool more = true;
      bool first = true;
      for (;;) {
        // Reset before each call, so the handler must set it to true for every record it supplies.
        more = false;
        report_.OnNeedData(&report_, more);
        if (!more) break;
        UpdateGroups(first);
        first = false;
        DetailRecord();
      }
      // When the handler supplied no record, no group was opened, so no footers print.
      if (!first) CloseGroups(0);
    } else {
      UpdateGroups(true);
      DetailRecord();
      CloseGroups(0);
    }
    return;
  }
  currentDataSet_ = ds;
  ds->First();
  bool first = true;
  while (!ds->Eof()) {
    UpdateGroups(first);
    first = false;
    DetailRecord();
    ds->Next();
  }
  if (!first) CloseGroups(0);
}

// Printer of each running report, keyed by the report's address.
std::map<const TQuickRep*, TQRPrinter*>& RunningPrinters() {
  static std::map<const TQuickRep*, TQRPrinter*> running;
  return running;
}

// Records the printer object of a run for as long as the run lasts; an inner
// run of the same report (a print from its preview) shows through, then the
// outer one comes back.
class RunScope {
 public:
  // Saves any printer already recorded for the report and records this one; the destructor puts
  // the saved one back or removes the entry.
  RunScope(const TQuickRep& report, TQRPrinter& printer) : report_(report) {
    auto& running = RunningPrinters();
    auto it = running.find(&report);
    if (it != running.end()) previous_ = it->second;
    running[&report] = &printer;
  }
  ~RunScope() {
    auto& running = RunningPrinters();
    if (previous_ != nullptr) {
      running[&report_] = previous_;
    } else {
      running.erase(&report_);
    }
  }
  RunScope(const RunScope&) = delete;
  RunScope& operator=(const RunScope&) = delete;

 private:
  const TQuickRep& report_;
  TQRPrinter* previous_ = nullptr;
};

// One engine object for the process, created on first use.
QRLayoutEngine& Instance() {
  static QRLayoutEngine engine;
  return engine;
}

}  // namespace

// Makes this engine the one the report framework uses.
void QRLayoutEngine::Install() {
  SetQRReportEngine(&Instance());
}

// Runs one pass; on a failure a busy printer is ended before the exception goes on, and the
// exception is rethrown.
void QRLayoutEngine::Generate(TQuickRep& report, TQRPrinter& printer) {
  Pass pass(report, printer);
  try {
    pass.Run();
  } catch (...) {
    // The printer object must not stay busy after a failed pass, or its
    // preview could never close.
    if (printer.Status() == mpBusy) printer.EndDoc();
    throw;
  }
}

// One document spans all member reports: OnAddReports runs first to fill the list, each pass joins
// the job, null entries are skipped, and OnFinished runs only on success.
void QRLayoutEngine::GenerateComposite(TQRCompositeReport& composite, TQRPrinter& printer) {
  composite.OnAddReports(&composite);
  printer.SetTitle(composite.ReportTitle());
  printer.BeginDoc();
  try {
    for (TQuickRep* report : composite.Reports()) {
      if (report == nullptr) continue;
      Pass pass(*report, printer, true);
      pass.Run();
    }
  } catch (...) {
    printer.EndDoc();
    throw;
  }
  printer.EndDoc();
  composite.OnFinished(&composite);
}

// Copies the report's stored print settings, paper size and title to the printer; Collate is
// stored as a number, with any non-zero value meaning collate.
void QRLayoutEngine::ApplySettings(const TQuickRep& report, TQRPrinter& printer) {
  const TQRPrinterSettings& s = report.PrinterSettings();
  printer.SetPrinterIndex(s.PrinterIndex());
  printer.SetCopies(s.Copies());
  printer.SetFirstPage(s.FirstPage());
  printer.SetLastPage(s.LastPage());
  printer.SetCollate(s.Collate() != 0);
  printer.SetPrintQuality(s.PrintQuality());
  printer.SetColorOption(s.ColorOption());
  printer.SetPaperSize(report.Page().PaperSize());
  printer.SetTitle(report.ReportTitle());
}

// Null unless a run of this report is now in progress.
TQRPrinter* QRLayoutEngine::ReportPrinter(const TQuickRep& report) {
  auto& running = RunningPrinters();
  auto it = running.find(&report);
  return it == running.end() ? nullptr : it->second;
}

// The printer lives only for this call; pages are sent to print as they are added, and Print runs
// only when at least one page was made.
void QRLayoutEngine::Print(TQuickRep& report) {
  TQRPrinter printer;
  RunScope scope(report, printer);
  ApplySettings(report, printer);
  // Nothing looks at the pages of a print again: they need not be kept.
  printer.PrintPagesAsAdded();
  Generate(report, printer);
  if (printer.PageCount() > 0) printer.Print();
}

// Shows the print dialog filled from the report's settings and writes the choices back; on cancel
// the settings stay as they were and the report's Tag is set to 1.
void QRLayoutEngine::PrinterSetup(TQuickRep& report) {
  TQRPrinterSettings& s = report.PrinterSettings();
  QRPrintDialogChoice c;
  c.Title = report.ReportTitle();
  c.Printers = QRPrinters::Names();
  c.PrinterIndex = QRPrinters::Resolve(s.PrinterIndex());
  c.Copies = s.Copies();
  c.Collate = s.Collate() != 0;
  c.FirstPage = s.FirstPage();
  c.LastPage = s.LastPage();
  // The pages of a run whose preview is open are known; before a run they are not.
  if (const TQRPrinter* running = ReportPrinter(report); running != nullptr && running->Status() == mpFinished)
    c.PageCount = running->PageCount();
  if (!QRPrintDialogHook::Run(c)) {
    report.SetTag(1);
    return;
  }
  s.SetPrinterIndex(c.PrinterIndex);
  s.SetCopies(c.Copies);
  s.SetCollate(c.Collate ? 1 : 0);
  s.SetFirstPage(c.FirstPage);
  s.SetLastPage(c.LastPage);
}

// Without OnPreview the pages are generated and the printer is freed on return. With it, the
// handler gets the printer before generation, this call waits for the preview to close, and
// AfterPreview runs.
void QRLayoutEngine::Preview(TQuickRep& report) {
  auto printer = std::make_unique<TQRPrinter>();
  RunScope scope(report, *printer);
  ApplySettings(report, *printer);
  if (!report.OnPreview) {
    Generate(report, *printer);
    return;
  }
  try {
    report.OnPreview(printer.get());
    Generate(report, *printer);
  } catch (...) {
    // The caller closes the window on an error; the window still refers to
    // the printer object, which therefore lives until that close.
    if (!printer->PreviewClosed()) {
      printer->DeleteWhenPreviewCloses();
      printer.release();
    }
    throw;
  }
  printer->WaitForPreviewClose();
  report.AfterPreview(&report);
}
