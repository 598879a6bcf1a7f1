// labeldata DATABASE MODE STATEMENT
// Runs the label window's fill of the label data set on the host statement
// (mode 1 the generic fill, any other mode the article fill) and prints the
// label data set as CSV: a header of the column names, then one line per
// record, in UTF-8. STATEMENT may be @FILE to read it from a file. The
// connection's user name and password are the label library's settings.

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "labels/EtiquetasLIB.h"
#include "platform/classes/TStrings.h"
#include "platform/data/TDatabaseCredentials.h"
#include "platform/data/TField.h"
#include "platform/data/TIBDatabase.h"
#include "platform/data/TIBQuery.h"
#include "platform/data/TIBTransaction.h"
#include "platform/data/TJvMemoryData.h"
#include "platform/rtl/CodePage.h"
#include "platform/rtl/Exception.h"

namespace {

std::string Csv(const std::string& text) {
  if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
  std::string q = "\"";
  for (char c : text) {
    if (c == '"') q += '"';
    q += c;
  }
  return q + "\"";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: labeldata DATABASE MODE STATEMENT|@FILE\n");
    return 2;
  }
  char* end = nullptr;
  const long mode = std::strtol(argv[2], &end, 10);
  if (*end != '\0') {
    std::fprintf(stderr, "labeldata: the mode must be a number\n");
    return 2;
  }
  std::string statement = argv[3];
  if (!statement.empty() && statement[0] == '@') {
    std::ifstream in(statement.substr(1), std::ios::binary);
    if (!in) {
      std::fprintf(stderr, "labeldata: cannot read %s\n", statement.c_str() + 1);
      return 2;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    statement = ss.str();
  }
  try {
    TComponent form(nullptr);
    auto* db = new TIBDatabase(&form);
    db->SetName(u"IBDatabase1");
    auto* tr = new TIBTransaction(&form);
    tr->SetName(u"IBTransaction1");
    auto* query = new TIBQuery(&form);
    query->SetName(u"IBQuery1");
    auto* memdata = new TJvMemoryData(&form);
    memdata->SetName(u"Memdata");
    db->SetLoginPrompt(false);
    TDatabaseCredentials::Load().ApplyTo(*db);
    tr->SetDefaultDatabase(db);
    for (const char16_t* p : {u"read_committed", u"rec_version", u"nowait"}) tr->Params()->Add(p);
    db->SetDefaultTransaction(tr);
    query->SetDatabase(db);
    query->SetTransaction(tr);

    db->SetDatabaseName(Utf8ToUnicode(argv[1]));
    db->Open();
    query->SQL()->Clear();
    query->SQL()->Add(Utf8ToUnicode(statement));
    query->Open();
    if (mode == 1)
      FillGenericLabelData(memdata, query);
    else
      FillArticleLabelData(memdata, query);

    std::string line;
    for (int i = 0; i < memdata->FieldCount(); ++i)
      line.append(i ? "," : "").append(Csv(UnicodeToUtf8(memdata->Fields(i)->FieldName())));
    std::cout << line << "\n";
    for (memdata->First(); !memdata->Eof(); memdata->Next()) {
      line.clear();
      for (int i = 0; i < memdata->FieldCount(); ++i)
        line.append(i ? "," : "").append(Csv(UnicodeToUtf8(memdata->Fields(i)->AsString())));
      std::cout << line << "\n";
    }
    std::cout.flush();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "Error: %s\n", e.what());
    return 1;
  }
  return 0;
}
