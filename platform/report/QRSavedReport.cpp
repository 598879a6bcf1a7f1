/*
 * Turns a QRSavedReport into JSON text and back. ToText builds one object per page and one per
 * item through ItemToJson. FromText parses with a PlaceTracker callback so it can say where a
 * number overflowed, then checks the format name and version and walks the pages and items through
 * Reader, which checks each value's type and range. Every failed check goes through Bad, which
 * throws EConvertError with a dotted place such as "page 2 item 5.font". Save and Load only move
 * that text to and from a file.
 */
#include "platform/report/QRSavedReport.h"

#include <QByteArray>
#include <cmath>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>
#include <system_error>

#include "platform/rtl/CodePage.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/FileUtils.h"

using nlohmann::json;

namespace {

// FromText compares this exactly, so a JSON file with any other "format" text is refused before
// its pages are read.
constexpr const char* kFormatName = "Pellucor saved report";
// Only this version is read. A stored 1.0 also passes, because FromText compares it as a double.
constexpr int kVersion = 1;
// Sizes beyond these are no report but a broken or hostile file.
constexpr double kMaxLengthMm = 100000.0;
// Checked before reserve in FromText, so a huge page list is refused before any memory is asked
// for.
constexpr size_t kMaxPages = 1000000;

UnicodeString PathText(const std::filesystem::path& p) {
  return Utf8ToUnicode(p.string());
}

// Marked noreturn so that Choice and Item can end on a call to it without a return statement.
[[noreturn]] void Bad(const std::string& where, const std::string& what) {
  throw EConvertError(Utf8ToUnicode("Not a valid saved report: " + where + ": " + what));
}

// These names must match the tables in Reader::Item, or a saved file could not be read back. The
// return after the switch covers a value that is none of the listed enumerators.
const char* HAlignName(QRHAlign a) {
  switch (a) {
    case QRHAlign::Left:
      return "left";
    case QRHAlign::Right:
      return "right";
    case QRHAlign::Center:
      return "center";
  }
  return "left";
}
const char* VAlignName(QRVAlign a) {
  switch (a) {
    case QRVAlign::Top:
      return "top";
    case QRVAlign::Center:
      return "center";
    case QRVAlign::Bottom:
      return "bottom";
  }
  return "top";
}
const char* ShapeName(QRShapeKind k) {
  switch (k) {
    case QRShapeKind::Rectangle:
      return "rectangle";
    case QRShapeKind::RoundRect:
      return "roundrect";
    case QRShapeKind::Ellipse:
      return "ellipse";
    case QRShapeKind::Line:
      return "line";
  }
  return "rectangle";
}
const char* FitName(QRImageFit f) {
  switch (f) {
    case QRImageFit::Clip:
      return "clip";
    case QRImageFit::Stretch:
      return "stretch";
    case QRImageFit::KeepAspect:
      return "keepaspect";
    case QRImageFit::Center:
      return "center";
  }
  return "clip";
}

// The order is left, top, width, height, the same order Reader::Rect reads. A negative width or
// height is written but refused on reading.
json Box(const QRRectMm& r) {
  return json::array({r.Left.Value, r.Top.Value, r.Width.Value, r.Height.Value});
}

// Any item that is neither text nor shape is taken as an image. std::get throws
// std::bad_variant_access if it is not one.
json ItemToJson(const QRPageItem& item) {
  if (const auto* t = std::get_if<QRTextItem>(&item)) {
    return json{{"type", "text"},
                {"box", Box(t->Box)},
                {"text", UnicodeToUtf8(t->Text)},
                {"font",
                 {{"family", UnicodeToUtf8(t->Font.Family)},
                  {"size", t->Font.SizePt},
                  {"bold", t->Font.Bold},
                  {"italic", t->Font.Italic},
                  {"underline", t->Font.Underline},
                  {"strikeout", t->Font.StrikeOut},
                  {"color", t->Font.Color}}},
                {"halign", HAlignName(t->HAlign)},
                {"valign", VAlignName(t->VAlign)},
                {"wordwrap", t->WordWrap}};
  }
  if (const auto* s = std::get_if<QRShapeItem>(&item)) {
    return json{{"type", "shape"},
                {"kind", ShapeName(s->Kind)},
                {"box", Box(s->Box)},
                {"pen", s->Pen},
                {"pencolor", s->PenColor},
                {"penwidth", s->PenWidth.Value},
                {"brush", s->Brush == QRBrushStyle::Solid ? "solid" : "clear"},
                {"brushcolor", s->BrushColor}};
  }
  const auto& im = std::get<QRImageItem>(item);
  // Raw picture bytes go through Qt's base64. Item decodes them with AbortOnBase64DecodingErrors,
  // so any damage to this text makes the load fail.
  const QByteArray b64 = QByteArray(im.Data.data(), static_cast<qsizetype>(im.Data.size())).toBase64();
  return json{{"type", "image"}, {"box", Box(im.Box)}, {"fit", FitName(im.Fit)}, {"data", b64.toStdString()}};
}

// Reading: every value is checked for its type and range, with the place named.
class Reader {
 public:
  // Checks for an object first, so that a page or item that is a number or a list reports "an
  // object was expected" rather than a json type error.
  const json& Member(const json& obj, const char* key, const std::string& where) {
    if (!obj.is_object()) Bad(where, "an object was expected");
    auto it = obj.find(key);
    if (it == obj.end()) Bad(where, std::string("\"") + key + "\" is missing");
    return *it;
  }
  std::string String(const json& obj, const char* key, const std::string& where) {
    const json& v = Member(obj, key, where);
    if (!v.is_string()) Bad(where + "." + key, "a text was expected");
    return v.get<std::string>();
  }
  UnicodeString Text(const json& obj, const char* key, const std::string& where) {
    const std::string s = String(obj, key, where);
    if (!IsValidUtf8(s)) Bad(where + "." + key, "the text is not UTF-8");
    return Utf8ToUnicode(s);
  }
  bool Bool(const json& obj, const char* key, const std::string& where) {
    const json& v = Member(obj, key, where);
    if (!v.is_boolean()) Bad(where + "." + key, "true or false was expected");
    return v.get<bool>();
  }
  double Number(const json& obj, const char* key, const std::string& where, double lo, double hi) {
    return CheckNumber(Member(obj, key, where), where + "." + key, lo, hi);
  }
  // The bounds are inclusive, and NaN or infinity is refused. For example, a font size of 0.05
  // fails the 0.1 to 5000 range.
  double CheckNumber(const json& v, const std::string& where, double lo, double hi) {
    if (!v.is_number()) Bad(where, "a number was expected");
    const double d = v.get<double>();
    if (!std::isfinite(d) || d < lo || d > hi) Bad(where, "the number is out of range");
    return d;
  }
  // Only unsigned JSON integers pass, so -1, 1.5 and 4294967296 are each refused.
  QRColor Color(const json& obj, const char* key, const std::string& where) {
    const json& v = Member(obj, key, where);
    if (!v.is_number_unsigned() || v.get<std::uint64_t>() > 0xFFFFFFFFull) {
      Bad(where + "." + key, "a colour 0 to 4294967295 was expected");
    }
    return static_cast<QRColor>(v.get<std::uint64_t>());
  }
  // Left and top may be negative, down to -100000 mm; width and height must lie between 0 and
  // 100000 mm.
  QRRectMm Rect(const json& obj, const std::string& where) {
    const json& v = Member(obj, "box", where);
    if (!v.is_array() || v.size() != 4) Bad(where + ".box", "four numbers were expected");
    const std::string w = where + ".box";
    return QRRectMm{Mm(CheckNumber(v[0], w, -kMaxLengthMm, kMaxLengthMm)),
                    Mm(CheckNumber(v[1], w, -kMaxLengthMm, kMaxLengthMm)),
                    Mm(CheckNumber(v[2], w, 0, kMaxLengthMm)), Mm(CheckNumber(v[3], w, 0, kMaxLengthMm))};
  }
  // An exact, case-sensitive match against the table. "Left" fails where "left" passes.
  template <typename E, size_t N>
  E Choice(const json& obj, const char* key, const std::string& where,
           const std::pair<const char*, E> (&names)[N]) {
    const std::string s = String(obj, key, where);
    for (const auto& [name, value] : names) {
      if (s == name) return value;
    }
    Bad(where + "." + key, "\"" + s + "\" is not one of the allowed values");
  }

  // The order of the reads decides which error is reported when several are present. For a text
  // item the box is checked before the text and the font.
  QRPageItem Item(const json& v, const std::string& where) {
    const std::string type = String(v, "type", where);
    if (type == "text") {
      QRTextItem t;
      t.Box = Rect(v, where);
      t.Text = Text(v, "text", where);
      const json& f = Member(v, "font", where);
      const std::string fw = where + ".font";
      t.Font.Family = Text(f, "family", fw);
      t.Font.SizePt = Number(f, "size", fw, 0.1, 5000);
      t.Font.Bold = Bool(f, "bold", fw);
      t.Font.Italic = Bool(f, "italic", fw);
      t.Font.Underline = Bool(f, "underline", fw);
      t.Font.StrikeOut = Bool(f, "strikeout", fw);
      t.Font.Color = Color(f, "color", fw);
      static const std::pair<const char*, QRHAlign> h[] = {
          {"left", QRHAlign::Left}, {"right", QRHAlign::Right}, {"center", QRHAlign::Center}};
      static const std::pair<const char*, QRVAlign> va[] = {
          {"top", QRVAlign::Top}, {"center", QRVAlign::Center}, {"bottom", QRVAlign::Bottom}};
      t.HAlign = Choice(v, "halign", where, h);
      t.VAlign = Choice(v, "valign", where, va);
      t.WordWrap = Bool(v, "wordwrap", where);
      return t;
    }
    if (type == "shape") {
      QRShapeItem s;
      static const std::pair<const char*, QRShapeKind> k[] = {{"rectangle", QRShapeKind::Rectangle},
                                                              {"roundrect", QRShapeKind::RoundRect},
                                                              {"ellipse", QRShapeKind::Ellipse},
                                                              {"line", QRShapeKind::Line}};
      static const std::pair<const char*, QRBrushStyle> b[] = {{"clear", QRBrushStyle::Clear},
                                                               {"solid", QRBrushStyle::Solid}};
      s.Kind = Choice(v, "kind", where, k);
      s.Box = Rect(v, where);
      s.Pen = Bool(v, "pen", where);
      s.PenColor = Color(v, "pencolor", where);
      s.PenWidth = Mm(Number(v, "penwidth", where, 0, 1000));
      s.Brush = Choice(v, "brush", where, b);
      s.BrushColor = Color(v, "brushcolor", where);
      return s;
    }
    if (type == "image") {
      QRImageItem im;
      static const std::pair<const char*, QRImageFit> f[] = {{"clip", QRImageFit::Clip},
                                                             {"stretch", QRImageFit::Stretch},
                                                             {"keepaspect", QRImageFit::KeepAspect},
                                                             {"center", QRImageFit::Center}};
      im.Box = Rect(v, where);
      im.Fit = Choice(v, "fit", where, f);
      const std::string b64 = String(v, "data", where);
      auto decoded = QByteArray::fromBase64Encoding(QByteArray::fromStdString(b64),
                                                    QByteArray::AbortOnBase64DecodingErrors);
      if (!decoded) Bad(where + ".data", "the picture is not base64");
      im.Data = decoded.decoded.toStdString();
      return im;
    }
    Bad(where + ".type", "\"" + type + "\" is not an item type");
  }
};

// Follows the parser through the document, so that a number too large for a
// double, which the parser itself refuses, can be placed in the reader's words
// ("page 2 item 5.font.size").
class PlaceTracker {
 public:
  // Always returns true, so the parser keeps every value. The callback only records the path to
  // the element being read.
  bool operator()(int /*depth*/, json::parse_event_t event, json& parsed) {
    switch (event) {
      case json::parse_event_t::object_start:
      case json::parse_event_t::array_start:
        levels_.push_back(Level{event == json::parse_event_t::array_start, 0, {}});
        break;
      case json::parse_event_t::key:
        if (!levels_.empty() && parsed.is_string()) levels_.back().key = parsed.get<std::string>();
        break;
      case json::parse_event_t::object_end:
      case json::parse_event_t::array_end:
        if (!levels_.empty()) levels_.pop_back();
        ElementDone();
        break;
      case json::parse_event_t::value:
        ElementDone();
        break;
    }
    return true;
  }

  // Example: level 0 is the document reading "pages", level 1 is the pages list at index 1, level
  // 2 is the page reading "items", and level 3 is the items list at index 4. The first part then
  // gives "page 2 item 5". Levels 4 and 5, reading "font" then "size", add ".font.size". Later
  // list positions are not named.
  std::string Place() const {
    std::string where = "the document";
    size_t i = 0;
    if (Is(i, "pages")) {
      where = "page " + std::to_string(levels_[1].index + 1);
      i = 2;
      if (Is(i, "items")) {
        where += " item " + std::to_string(levels_[3].index + 1);
        i = 4;
      }
    }
    for (; i < levels_.size(); ++i) {
      if (!levels_[i].array && !levels_[i].key.empty()) where += "." + levels_[i].key;
    }
    return where;
  }

 private:
  struct Level {
    bool array = false;
    size_t index = 0;  // of the element being read, in an array
    std::string key;   // of the member being read, in an object
  };
  // Runs after a plain value and after a closed object or list. Each list's index therefore counts
  // the elements already finished, which is the index of the one being read.
  void ElementDone() {
    if (!levels_.empty() && levels_.back().array) ++levels_.back().index;
  }
  // Whether level i is an object reading member `key`, whose value is a list being read.
  bool Is(size_t i, const char* key) const {
    return i + 1 < levels_.size() && !levels_[i].array && levels_[i].key == key && levels_[i + 1].array;
  }
  std::vector<Level> levels_;
};

}  // namespace

// nlohmann::json's default object type keeps its keys sorted, so members come out in alphabetical
// order rather than in the order written here. dump(1) indents by one space.
std::string QRSavedReport::ToText() const {
  json pages = json::array();
  for (const QRPage& page : Pages) {
    json items = json::array();
    for (const QRPageItem& item : page.Items) items.push_back(ItemToJson(item));
    pages.push_back(
        json{{"width", page.Width.Value}, {"height", page.Height.Value}, {"items", std::move(items)}});
  }
  const json doc{{"format", kFormatName},
                 {"version", kVersion},
                 {"title", UnicodeToUtf8(Title)},
                 {"pages", std::move(pages)}};
  return doc.dump(1) + "\n";
}

QRSavedReport QRSavedReport::FromText(const std::string& text) {
  json doc;
  PlaceTracker place;
  try {
    // The callback runs during parsing, so the tracker still holds the open levels when the
    // out_of_range exception is raised.
    doc = json::parse(text, std::ref(place));
  } catch (const json::parse_error& e) {
    // e.byte is the parser's position in the text. An empty file also ends here, because empty
    // text is no JSON document.
    Bad("byte " + std::to_string(e.byte), "the file is not a JSON document");
  } catch (const json::out_of_range&) {
    // The only range the parser checks: a number beyond a double's.
    Bad(place.Place(), "the number is out of range");
  }
  Reader r;
  // A checked object is needed before Reader's keyed reads, which would otherwise report a missing
  // key on a list or a number.
  if (!doc.is_object()) Bad("the document", "an object was expected");
  if (r.String(doc, "format", "the document") != kFormatName) Bad("format", "this is not a saved report");
  // The range keeps the cast below defined. A file with version 2 is reported as "version 2 is not
  // known".
  const double version = r.Number(doc, "version", "the document", 0, 1e9);
  if (version != kVersion)
    Bad("version", "version " + std::to_string(static_cast<long long>(version)) + " is not known");
  QRSavedReport out;
  out.Title = r.Text(doc, "title", "the document");
  const json& pages = r.Member(doc, "pages", "the document");
  if (!pages.is_array()) Bad("pages", "a list was expected");
  if (pages.size() > kMaxPages) Bad("pages", "too many pages");
  // Only the page count has a limit. The items list of each page is reserved at whatever size the
  // file gives.
  out.Pages.reserve(pages.size());
  for (size_t i = 0; i < pages.size(); ++i) {
    // Places are counted from 1, matching what PlaceTracker::Place reports.
    const std::string where = "page " + std::to_string(i + 1);
    QRPage page;
    page.Width = Mm(r.Number(pages[i], "width", where, 1, kMaxLengthMm));
    page.Height = Mm(r.Number(pages[i], "height", where, 1, kMaxLengthMm));
    const json& items = r.Member(pages[i], "items", where);
    if (!items.is_array()) Bad(where + ".items", "a list was expected");
    page.Items.reserve(items.size());
    for (size_t j = 0; j < items.size(); ++j) {
      // Each item gets its own place text, so an error deep in an item names both its page and its
      // item.
      page.Items.push_back(r.Item(items[j], where + " item " + std::to_string(j + 1)));
    }
    out.Pages.push_back(std::move(page));
  }
  return out;
}

// ToText is built in full before anything is written, so an error in building the text leaves the
// file untouched.
void QRSavedReport::Save(const std::filesystem::path& path) const {
  // The old file stays until the new one is complete; a read-only one stays as it is.
  WriteFileAtomic(PathText(path), ToText(), {.refuseReadOnly = true, .tempSuffix = ".part"});
}

// The error code stops is_directory from throwing. A failed check counts as no directory, and the
// open below then decides.
QRSavedReport QRSavedReport::Load(const std::filesystem::path& path) {
  std::error_code ec;
  // Checked first so that a directory gives EFOpenError instead of reaching FromText as unreadable
  // text.
  if (std::filesystem::is_directory(path, ec))
    throw EFOpenError(u"Cannot open file \"" + PathText(path) + u"\"");
  std::ifstream in(path, std::ios::binary);
  if (!in) throw EFOpenError(u"Cannot open file \"" + PathText(path) + u"\"");
  std::ostringstream s;
  // Reads the whole file in binary mode, so carriage returns and invalid UTF-8 reach FromText
  // unchanged and are judged there.
  s << in.rdbuf();
  return FromText(s.str());
}
