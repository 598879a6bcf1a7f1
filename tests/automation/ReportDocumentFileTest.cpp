/*
 * Tests the report document file format from both ends. Documents are serialized, parsed and
 * serialized again, and the bytes must match; keys the parser does not know must come back in
 * place. Malformed input must raise EReportDocumentError with the right status and a message
 * naming the faulty place. Randomly damaged files may only be read or rejected. Saves that fail
 * under permissions, missing folders, size limits or injected faults must leave the old file byte
 * for byte, with no temporary file beside it.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>

#include "platform/automation/TReportDocumentFile.h"
#include "platform/rtl/CodePage.h"
#include "tests/support/SaveFaults.h"
#include "tests/support/TempDir.h"
#include "tools/makereports/SampleReports.h"

namespace {

namespace fs = std::filesystem;
using ReportDocumentFile::Parse;
using ReportDocumentFile::Serialize;

// Whole file as raw bytes, with no text conversion, so comparisons with Serialize output are byte
// for byte.
std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Replaces the file's contents without checking the stream, so callers verify results through
// ReadAll.
void WriteAll(const fs::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

// Sorted, so the comparison with an expected list does not depend on the order the directory is
// read in; used to prove no temporary file was left.
std::vector<std::string> FilesIn(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// Loading a saved file and serializing it again must give exactly the saved bytes: the save writes
// Serialize's output and the load drops nothing it contains.
TEST(ReportDocumentFile, EveryKindSurvivesSaveAndLoadUnchanged) {
  TempDir dir;
  for (const UnicodeString& kind : SampleReports::Kinds()) {
    SCOPED_TRACE(UnicodeToUtf8(kind));
    const auto doc = SampleReports::MakeInvoiceReport(kind);
    const fs::path path = dir / (UnicodeToUtf8(kind) + ".rpt");
    // ASSERT returns from the whole test, so a failed save skips the remaining kinds as well.
    ASSERT_EQ(ReportDocumentFile::Save(*doc, path), S_OK);
    const auto loaded = ReportDocumentFile::Load(path);
    EXPECT_EQ(Serialize(*loaded), ReadAll(path));
    EXPECT_EQ(loaded->Tables.size(), doc->Tables.size());
    EXPECT_EQ(loaded->Links.size(), doc->Links.size());
    EXPECT_EQ(loaded->Areas.size(), doc->Areas.size());
  }
}

// Every property is set away from its default, so a property that the parser or serializer drops
// shows up as a changed value.
TEST(ReportDocumentFile, KeepsEveryPropertyThatTheServerEdits) {
  TReportDocument doc;
  doc.Width = 5000;
  TReportTable& invoice = doc.AddTable(u"FACTURA", {{u"VERIFACTU_GUID", crStringField, 38}, {u"NUMERO", crInt32sField, 0}});
  TReportTable& vf = doc.AddTable(u"VERIFACTU", {{u"VERIFACTU_GUID", crStringField, 38}, {u"QR", crBlobField, 0}});
  vf.ConnectBuffer = u"DSN=TORVANE_CR_DSN;;User ID=SYSDBA;;UseDSNProperties=0";
  vf.ServerType = u"ODBC";
  auto link = std::make_unique<TReportLink>();
  link->Source = &invoice;
  link->Destination = &vf;
  link->SourceFields = {invoice.FindField(u"VERIFACTU_GUID")};
  link->DestinationFields = {vf.FindField(u"VERIFACTU_GUID")};
  link->JoinType = crJTLeftOuter;
  link->LookUpType = crLTLookupSeries;
  link->PartialMatch = true;
  link->IndexInUse = true;
  doc.Links.push_back(std::move(link));
  // Newline, tab and accented letters check escaping and the UTF-8 round trip of formula text.
  doc.AddFormula(u"fVF_TextoAEAT", u"stringvar VFtexto;\nVFtexto := 'Factura verificable en la sede electrónica de la AEAT';\t");
  doc.AddParameter(u"Copias", u"Número", crInt16sField);
  TReportArea& gf = doc.AddArea(u"GF1", crGroupFooter, u"{FACTURA.NUMERO}");
  gf.Suppress = true;
  gf.ResetPageNumberAfter = true;
  TReportSection& s = doc.AddSection(gf, u"Section1", 300);
  s.Suppress = true;
  s.ConditionFormulas[0] = u"IsNull({FACTURA.VERIFACTU_GUID}) or (PageNumber>1)";
  s.ConditionFormulas[7] = u"x";
  // A negative left position checks that signed coordinates survive.
  TReportObject& text = doc.AddText(s, u"QR tributario:", -49, 100);
  // A fractional size (8.5) checks that font sizes are not rounded to whole points.
  text.Font = {u"Arial", 8.5, true, true};
  text.Alignment = crHorCenterAlign;
  // OLE_COLOR keeps red in the low byte, so 255 is pure red; the check further down expects it
  // written as "#FF0000".
  text.TextColor = 255;
  text.CanGrow = true;
  doc.AddBlobField(s, u"{VERIFACTU.QR}", 4100, 350).Suppress = true;
  doc.AddField(s, u"{@fVF_TextoAEAT}", 0, 2200).TextColor = 0x123456;

  // Parse followed by Serialize must reproduce the same bytes, so serialization is deterministic
  // and loses nothing.
  const std::string bytes = Serialize(doc);
  const auto back = Parse(bytes);
  EXPECT_EQ(Serialize(*back), bytes);
  const TReportLink& l = *back->Links[0];
  EXPECT_EQ(l.Source->Name, u"FACTURA");
  EXPECT_EQ(l.DestinationFields[0]->Name, u"VERIFACTU_GUID");
  EXPECT_EQ(l.JoinType, crJTLeftOuter);
  EXPECT_EQ(l.LookUpType, crLTLookupSeries);
  EXPECT_TRUE(l.PartialMatch);
  EXPECT_TRUE(l.IndexInUse);
  const TReportArea& a = *back->Areas[0];
  EXPECT_TRUE(a.ResetPageNumberAfter);
  EXPECT_EQ(a.GroupConditionField, u"{FACTURA.NUMERO}");
  const TReportSection& bs = *a.Sections[0];
  EXPECT_EQ(bs.ConditionFormulas.at(0), u"IsNull({FACTURA.VERIFACTU_GUID}) or (PageNumber>1)");
  EXPECT_EQ(bs.ConditionFormulas.at(7), u"x");
  const TReportObject& t = *bs.Objects[0];
  EXPECT_EQ(t.Left, -49);
  EXPECT_EQ(t.Font.Size, 8.5);
  EXPECT_TRUE(t.Font.Bold && t.Font.Italic && t.CanGrow);
  EXPECT_EQ(t.Alignment, crHorCenterAlign);
  EXPECT_EQ(t.TextColor, 255u);
  EXPECT_NE(bytes.find("\"textColor\": \"#FF0000\""), std::string::npos);  // red as #RRGGBB
  // Objects[2] is the field object, the third one added to the section.
  EXPECT_EQ(bs.Objects[2]->TextColor, 0x123456u);
  EXPECT_EQ(back->Formulas[0]->Text, doc.Formulas[0]->Text);
  EXPECT_EQ(back->Parameters[0]->Prompt, u"Número");
}

// One malformed input, with the status it must be rejected with and a piece of text the message
// must contain to locate the fault.
struct BadCase {
  const char* what;
  std::string bytes;
  HRESULT status;
  const char* mentions;  // part of the message that says where
};

// A later minor version adds keys anywhere; a save by this server keeps each
// where it was, with its value, after the keys the server writes.
TEST(ReportDocumentFile, KeysItDoesNotKnowSurviveASave) {
  using Json = nlohmann::ordered_json;
  // ordered_json keeps the key order of the file, which the check on key order relies on.
  const Json original = Json::parse(Serialize(*SampleReports::MakeInvoiceReport(u"FACTURA")));
  const Json value = Json::parse(R"({"nivel": 2, "lista": [1, "dos", null], "activo": true})");
  // JSON pointers into the sample document; "" is the root object.
  const char* const places[] = {
      "",           "/options",   "/defaultFont", "/tables/0", "/tables/0/fields/0", "/links/0", "/parameters/0",
      "/formulas/0", "/areas/1", "/areas/1/sections/0", "/areas/1/sections/0/objects/0",
      "/areas/1/sections/0/objects/1", "/areas/1/sections/0/objects/1/font",
  };
  Json withNewKeys = original;
  for (const char* place : places) {
    // Indexing with a pointer that is not there would create the node, so the sample must already
    // hold each place.
    ASSERT_TRUE(withNewKeys.contains(Json::json_pointer(place))) << place;
    Json& node = withNewKeys[Json::json_pointer(place)];
    node["novedad"] = value;
    // The value differs per place, so a key moved to another node is caught.
    node["marca"] = std::string("pos") + place;
  }

  const Json saved = Json::parse(Serialize(*Parse(withNewKeys.dump())));
  for (const char* place : places) {
    SCOPED_TRACE(place);
    const Json& node = saved[Json::json_pointer(place)];
    const Json& before = original[Json::json_pointer(place)];
    // value() gives null when the key is missing, which fails the comparison.
    EXPECT_EQ(node.value("novedad", Json()), value);
    EXPECT_EQ(node.value("marca", Json()), std::string("pos") + place);
    // The known keys first, in their own order.
    std::vector<std::string> keys, knownKeys;
    for (const auto& [key, v] : node.items()) keys.push_back(key);
    for (const auto& [key, v] : before.items()) knownKeys.push_back(key);
    // Expected order: the original keys in their original order, then the two new keys in the
    // order they were inserted.
    knownKeys.push_back("novedad");
    knownKeys.push_back("marca");
    EXPECT_EQ(keys, knownKeys);
  }
  // Nothing else changed.
  Json without = saved;
  for (const char* place : places) {
    without[Json::json_pointer(place)].erase("novedad");
    without[Json::json_pointer(place)].erase("marca");
  }
  // With the additions removed, the saved document must equal the original exactly.
  EXPECT_EQ(without, original);
}

// The smallest accepted header; extra is spliced in before the closing brace, so it must begin
// with a comma.
std::string Minimal(const std::string& extra) {
  return R"({"format": "report-document", "version": 1)" + extra + "}";
}

TEST(ReportDocumentFile, RejectsWhatIsNoReportDocument) {
  // A version newer than 1 gives HRESULT_UNSUPPORTED_TYPE even when it does not fit 64 bits; every
  // other fault gives HRESULT_FILE_CORRUPT.
  const BadCase cases[] = {
      {"empty file", "", HRESULT_FILE_CORRUPT, "no JSON"},
      {"binary", std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1\0\0", 10), HRESULT_FILE_CORRUPT, "no JSON"},
      {"truncated", Minimal("").substr(0, 20), HRESULT_FILE_CORRUPT, "no JSON"},
      {"a list", "[1, 2]", HRESULT_FILE_CORRUPT, "object"},
      {"other format", R"({"format": "label", "version": 1})", HRESULT_FILE_CORRUPT, "format"},
      {"no version", R"({"format": "report-document"})", HRESULT_FILE_CORRUPT, "version"},
      {"version 0", R"({"format": "report-document", "version": 0})", HRESULT_FILE_CORRUPT, "version"},
      {"negative version", R"({"format": "report-document", "version": -1})", HRESULT_FILE_CORRUPT, "version"},
      {"later version", R"({"format": "report-document", "version": 2})", HRESULT_UNSUPPORTED_TYPE, "version 2"},
      {"huge version", R"({"format": "report-document", "version": 18446744073709551615})", HRESULT_UNSUPPORTED_TYPE,
       "newer"},
      {"width not a number", Minimal(R"(, "width": "wide")"), HRESULT_FILE_CORRUPT, "width"},
      {"width beyond 32 bits", Minimal(R"(, "width": 4294967296)"), HRESULT_FILE_CORRUPT, "width"},
      {"table without name", Minimal(R"(, "tables": [{"fields": []}])"), HRESULT_FILE_CORRUPT, "tables[0].name"},
      {"two tables alike", Minimal(R"(, "tables": [{"name": "A"}, {"name": "A"}])"), HRESULT_FILE_CORRUPT,
       "tables[1].name"},
      {"table name with a point", Minimal(R"(, "tables": [{"name": "A.B"}])"), HRESULT_FILE_CORRUPT, "tables[0]"},
      {"unknown field type", Minimal(R"(, "tables": [{"name": "A", "fields": [{"name": "X", "type": "gif"}]}])"),
       HRESULT_FILE_CORRUPT, "fields[0].type"},
      {"link to no table", Minimal(R"(, "links": [{"source": "A", "destination": "B"}])"), HRESULT_FILE_CORRUPT,
       "links[0].source"},
      {"link on no field",
       Minimal(R"(, "tables": [{"name": "A", "fields": [{"name": "X"}]}, {"name": "B", "fields": [{"name": "X"}]}],)"
               R"( "links": [{"source": "A", "destination": "B", "sourceFields": ["Y"], "destinationFields": ["X"]}])"),
       HRESULT_FILE_CORRUPT, "links[0].sourceFields[0]"},
      {"area without kind", Minimal(R"(, "areas": [{"name": "D"}])"), HRESULT_FILE_CORRUPT, "areas[0].kind"},
      {"unknown area kind", Minimal(R"(, "areas": [{"name": "D", "kind": "middle"}])"), HRESULT_FILE_CORRUPT,
       "areas[0].kind"},
      {"group on no field", Minimal(R"(, "areas": [{"name": "G", "kind": "groupFooter", "groupField": "{A.B}"}])"),
       HRESULT_FILE_CORRUPT, "groupField"},
      {"negative height",
       Minimal(R"(, "areas": [{"name": "D", "kind": "details", "sections": [{"name": "S", "height": -1}]}])"),
       HRESULT_FILE_CORRUPT, "sections[0].height"},
      {"two sections alike",
       Minimal(R"(, "areas": [{"name": "D", "kind": "details", "sections": [{"name": "S"}, {"name": "S"}]}])"),
       HRESULT_FILE_CORRUPT, "sections[1].name"},
      {"bad condition type",
       Minimal(R"(, "areas": [{"name": "D", "kind": "details", "sections": [{"name": "S", "conditions": {"x": "y"}}]}])"),
       HRESULT_FILE_CORRUPT, "conditions.x"},
      {"field object on no field",
       Minimal(R"(, "areas": [{"name": "D", "kind": "details", "sections": [{"name": "S", "objects": [)"
               R"({"kind": "field", "name": "F1", "field": "{@nothing}"}]}]}])"),
       HRESULT_FILE_CORRUPT, "objects[0].field"},
      {"object of no kind",
       Minimal(R"(, "areas": [{"name": "D", "kind": "details", "sections": [{"name": "S", "objects": [)"
               R"({"kind": "line", "name": "L1"}]}]}])"),
       HRESULT_FILE_CORRUPT, "objects[0].kind"},
      {"bad colour",
       Minimal(R"(, "areas": [{"name": "D", "kind": "details", "sections": [{"name": "S", "objects": [)"
               R"({"kind": "text", "name": "T1", "textColor": "#GG0000"}]}]}])"),
       HRESULT_FILE_CORRUPT, "textColor"},
      {"font of no size",
       Minimal(R"(, "areas": [{"name": "D", "kind": "details", "sections": [{"name": "S", "objects": [)"
               R"({"kind": "text", "name": "T1", "font": {"size": 0}}]}]}])"),
       HRESULT_FILE_CORRUPT, "font.size"},
      {"nested too deeply", Minimal(", \"x\": " + std::string(100, '[') + std::string(100, ']')),
       HRESULT_FILE_CORRUPT, "nested"},
  };
  for (const BadCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Only EReportDocumentError is caught; any other exception escapes and fails the test, and a
    // return without throwing is reported as accepted.
    try {
      Parse(c.bytes);
      ADD_FAILURE() << "accepted";
    } catch (const EReportDocumentError& e) {
      EXPECT_EQ(e.Status, c.status);
      EXPECT_NE(UnicodeToUtf8(e.Message).find(c.mentions), std::string::npos) << UnicodeToUtf8(e.Message);
    }
  }
}

// Damaged copies of a real report: every one is either read or rejected
// with the server's error, never anything else.
TEST(ReportDocumentFile, DamagedReportsAreReadOrRejectedNeverMore) {
  // The damage starts from a valid serialized sample, so most edits land inside real structure.
  const std::string good = Serialize(*SampleReports::MakeInvoiceReport(u"FACTURATPV"));
  // A fixed seed makes every run apply the same damage, so a failure can be reproduced.
  std::mt19937 random(12345);
  // JSON punctuation, digits, letters of literals, a backslash and two high bytes; sizeof noise -
  // 1 leaves out the terminating NUL.
  const char noise[] = "{}[]\",:0-9e.\\tnul\xC3\xFF";
  int rejected = 0;
  for (int round = 0; round < 600; ++round) {
    std::string bytes = good;
    // One to four edits per round.
    const int edits = 1 + static_cast<int>(random() % 4);
    for (int k = 0; k < edits; ++k) {
      const size_t at = random() % bytes.size();
      // Replace one byte, erase 1 to 16 bytes (erase stops at the end of the string), or insert
      // one byte.
      switch (random() % 3) {
        case 0: bytes[at] = noise[random() % (sizeof noise - 1)]; break;
        case 1: bytes.erase(at, 1 + random() % 16); break;
        default: bytes.insert(at, 1, noise[random() % (sizeof noise - 1)]); break;
      }
      // Keeps the string non-empty so random() % bytes.size() never divides by zero.
      if (bytes.empty()) bytes.assign(1, 'x');
    }
    // A parsed document must also serialize without throwing; only the parser's own error counts
    // as a rejection.
    try {
      const auto doc = Parse(bytes);
      Serialize(*doc);
    } catch (const EReportDocumentError&) {
      ++rejected;
    }
  }
  // Some damaged copies must be rejected, showing the damage reached the parser.
  EXPECT_GT(rejected, 0);
}

class SaveFailure : public testing::Test {
 protected:
  // Each test starts with F.rpt holding known old contents to compare against after a failed save.
  void SetUp() override {
    doc_ = SampleReports::MakeInvoiceReport(u"FACTURA");
    old_ = "the old report\n";
    WriteAll(path_, old_);
  }
  // By default the folder must contain only F.rpt.
  void ExpectOldFileAlone(const std::vector<std::string>& files = {"F.rpt"}) {
    EXPECT_EQ(ReadAll(path_), old_);
    EXPECT_EQ(FilesIn(dir_.Path()), files);  // no temporary file left behind
  }

  // dir_ is declared before path_, and members are initialized in declaration order, so path_ can
  // be built from it.
  TempDir dir_;
  fs::path path_ = dir_ / "F.rpt";
  std::unique_ptr<TReportDocument> doc_;
  std::string old_;
};

TEST_F(SaveFailure, ReadOnlyFileIsRefusedAndKept) {
  // Without write permission the save must refuse, and its error text must say the file is
  // read-only.
  fs::permissions(path_, fs::perms::owner_read | fs::perms::group_read);
  UnicodeString error;
  EXPECT_EQ(ReportDocumentFile::Save(*doc_, path_, &error), E_ACCESSDENIED);
  EXPECT_NE(UnicodeToUtf8(error).find("read-only"), std::string::npos);
  ExpectOldFileAlone();
}

TEST_F(SaveFailure, MissingFolderFails) {
  // The target lies under a folder that does not exist; F.rpt beside it must stay untouched.
  EXPECT_EQ(ReportDocumentFile::Save(*doc_, dir_ / "no" / "F.rpt"), HRESULT_PATH_NOT_FOUND);
  ExpectOldFileAlone();
}

TEST_F(SaveFailure, FolderInPlaceOfTheFileFails) {
  fs::create_directory(dir_ / "D.rpt");
  // A directory with the target's name must give E_ACCESSDENIED and remain; the expected list
  // therefore holds both names.
  EXPECT_EQ(ReportDocumentFile::Save(*doc_, dir_ / "D.rpt"), E_ACCESSDENIED);
  ExpectOldFileAlone({"D.rpt", "F.rpt"});
}

// A file-size limit makes the write fail as a full disk does.
TEST_F(SaveFailure, FullDiskLeavesTheOldFile) {
  struct rlimit old {};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
  // SIGXFSZ ends the process by default; ignoring it makes a write past the limit fail with an
  // error instead.
  auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  struct rlimit small = old;
  // For the write to fail, the sample must serialize to more than the 1000-byte limit.
  small.rlim_cur = 1000;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  const HRESULT hr = ReportDocumentFile::Save(*doc_, path_);
  // Limits and handler are restored right after Save, so the checks that follow and later tests
  // run normally.
  setrlimit(RLIMIT_FSIZE, &old);
  std::signal(SIGXFSZ, oldHandler);
  EXPECT_EQ(hr, HRESULT_DISK_FULL);
  ExpectOldFileAlone();
}

// Replacing the file must keep its permissions (owner read and write, group read) and leave no
// other file behind.
TEST_F(SaveFailure, SuccessReplacesTheFileAndKeepsItsPermissions) {
  fs::permissions(path_, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  ASSERT_EQ(ReportDocumentFile::Save(*doc_, path_), S_OK);
  EXPECT_EQ(ReadAll(path_), Serialize(*doc_));
  EXPECT_EQ(fs::status(path_).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  EXPECT_EQ(FilesIn(dir_.Path()), std::vector<std::string>{"F.rpt"});
}

TEST_F(SaveFailure, SavingThroughALinkReplacesTheFileItNames) {
  // L.rpt is a symbolic link to F.rpt; the save must keep the link and write the file it points
  // to.
  fs::create_symlink(path_, dir_ / "L.rpt");
  ASSERT_EQ(ReportDocumentFile::Save(*doc_, dir_ / "L.rpt"), S_OK);
  EXPECT_TRUE(fs::is_symlink(dir_ / "L.rpt"));
  EXPECT_EQ(ReadAll(path_), Serialize(*doc_));
}

// The adapter's save of a report in place, under each fault, with the status
// the system would give.
class ReportSaveFault : public ::testing::TestWithParam<SaveFault> {};

TEST_P(ReportSaveFault, FailsWithItsStatusAndKeepsTheOldFile) {
  // Faults that fill the disk or hit the file-size limit give HRESULT_DISK_FULL; every other fault
  // gives E_ACCESSDENIED.
  const auto status = [](SaveFault fault) {
    switch (fault) {
      case SaveFault::FullFileSystem:
      case SaveFault::FileSizeLimit:
        return HRESULT_DISK_FULL;
      default:
        return E_ACCESSDENIED;
    }
  };
  TempDir dir;
  const fs::path path = dir / "F.rpt";
  const auto doc = SampleReports::MakeInvoiceReport(u"FACTURA");
  // SaveUnder runs the lambda under the fault; an empty string means success, otherwise the status
  // text must match.
  const SaveFaultOutcome o = SaveUnder(GetParam(), path, "the old report\n", [&] {
    const HRESULT hr = ReportDocumentFile::Save(*doc, path);
    // The unsigned cast prints each HRESULT as the same positive decimal in both texts.
    return hr == S_OK ? std::string() : "status " + std::to_string(static_cast<std::uint32_t>(hr));
  });
  // Skipped when the fault cannot be set up on this system.
  if (!o.skipped.empty()) GTEST_SKIP() << o.skipped;
  ExpectRefusedAndKept(o, "status " + std::to_string(static_cast<std::uint32_t>(status(GetParam()))));
}

// One test per entry of kSaveFaults, named by SaveFaultTestName.
INSTANTIATE_TEST_SUITE_P(EveryFault, ReportSaveFault, ::testing::ValuesIn(kSaveFaults), SaveFaultTestName);

// Each failed load must carry its status and a message that names the file.
TEST(ReportDocumentFile, LoadNamesTheFileAndTheFault) {
  TempDir dir;
  struct Case {
    const char* name;
    const char* bytes;
    HRESULT status;
  } cases[] = {{"missing.rpt", nullptr, HRESULT_FILE_NOT_FOUND},
               {"text.rpt", "Crystal", HRESULT_FILE_CORRUPT},
               {"new.rpt", R"({"format": "report-document", "version": 9})", HRESULT_UNSUPPORTED_TYPE}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // missing.rpt has no bytes, so it is never written and the load finds no file.
    if (c.bytes) WriteAll(dir / c.name, c.bytes);
    try {
      ReportDocumentFile::Load(dir / c.name);
      ADD_FAILURE() << "loaded";
    } catch (const EReportDocumentError& e) {
      EXPECT_EQ(e.Status, c.status);
      EXPECT_NE(UnicodeToUtf8(e.Message).find(c.name), std::string::npos) << UnicodeToUtf8(e.Message);
    }
  }
}

}  // namespace
