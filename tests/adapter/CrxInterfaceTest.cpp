// The report helper: one application per helper, one report open at a time,
// the opening settings and the parameter names.

#include <gtest/gtest.h>

#include "support/FakeReportServer.h"
#include "adapter/Ucrxinterface.h"

namespace {

// Sets the parameter names the fake report exposes once it is opened.
void WithParameters(fake::Report& r, std::vector<UnicodeString> names) { r.Parameters = std::move(names); }

}  // namespace

// With no parameters and with three: the report is opened through a temporary copy, with the
// progress dialog and print verification off and automatic field mapping, and its parameter names
// are read in order.
TEST(CrxInterface, OpensThroughATemporaryCopyWithTheSettingsAndParameterNames) {
  struct Case {
    std::vector<UnicodeString> params;
  };
  const Case cases[] = {{{}}, {{u"Empresa", u"Serie", u"Numero"}}};
  for (const Case& c : cases) {
    fake::Server server;
    server.Define("/r/a.rpt", [&](fake::Report& r) { WithParameters(r, c.params); });
    TCRXInterface crx;
    EXPECT_EQ(crx.FReport, nullptr);
    EXPECT_EQ(crx.FApplication, nullptr) << "nothing is created before Open";
    crx.SetReportFile(u"/r/a.rpt");
    EXPECT_EQ(crx.FReportFile, u"/r/a.rpt");
    crx.Open();
    ASSERT_NE(crx.FReport, nullptr);
    fake::Report& r = *server.Opened.at(0);
    EXPECT_EQ(server.OpenMethods.at(0).AsInt(), crOpenReportByTempCopy);
    EXPECT_EQ(r.DisplayProgressDialog, 0);
    EXPECT_EQ(r.VerifyOnEveryPrint, 0);
    EXPECT_EQ(r.FieldMapping, crAutoFieldMapping);
    ASSERT_EQ(crx.FParameterNames->Count(), static_cast<int>(c.params.size()));
    for (size_t i = 0; i < c.params.size(); ++i) EXPECT_EQ(crx.FParameterNames->Strings(static_cast<int>(i)), c.params[i]);
    crx.CloseReport();
    EXPECT_EQ(crx.FReport, nullptr);
  }
}

// Open while a report is open keeps that report and reads no new names; after CloseReport, Open
// uses the latest file name. The server creates a single application across all opens.
TEST(CrxInterface, ASecondOpenKeepsTheFirstReportAndOneApplicationServesAll) {
  fake::Server server;
  server.Define("/r/a.rpt", [](fake::Report& r) { WithParameters(r, {u"A"}); });
  server.Define("/r/b.rpt", [](fake::Report& r) { WithParameters(r, {u"B"}); });
  TCRXInterface crx;
  crx.SetReportFile(u"/r/a.rpt");
  crx.Open();
  IReportPtr first = crx.FReport;
  crx.SetReportFile(u"/r/b.rpt");
  crx.Open();
  EXPECT_EQ(crx.FReport, first);
  EXPECT_EQ(server.Opened.size(), 1u);
  EXPECT_EQ(crx.FParameterNames->Strings(0), u"A");

  crx.CloseReport();
  crx.CloseReport();  // nothing open: nothing happens
  crx.Open();
  EXPECT_EQ(server.Opened.size(), 2u);
  EXPECT_EQ(crx.FParameterNames->Count(), 1);
  EXPECT_EQ(crx.FParameterNames->Strings(0), u"B");
  EXPECT_EQ(server.Created, 1);
  crx.CloseReport();
}

// Three failures: a missing file leaves no report; a failing second parameter name leaves the
// report open for CloseReport to release; a failing application creation leaves no application.
TEST(CrxInterface, FailuresLeaveNoReportOrLeaveItForCloseReport) {
  fake::Server server;
  server.Define("/r/names.rpt", [](fake::Report& r) {
    WithParameters(r, {u"A", u"B"});
    r.Failing.insert("Parameter.Name@2");
  });
  TCRXInterface crx;
  crx.SetReportFile(u"/r/no-report.rpt");
  EXPECT_THROW(crx.Open(), EOleSysError);
  EXPECT_EQ(crx.FReport, nullptr);

  crx.SetReportFile(u"/r/names.rpt");
  EXPECT_THROW(crx.Open(), EOleSysError);
  EXPECT_NE(crx.FReport, nullptr) << "open with its names half read";
  crx.CloseReport();
  EXPECT_EQ(crx.FReport, nullptr);

  // From here the server refuses to create an application, tried on a fresh helper that has none
  // yet.
  server.FailCreate = true;
  TCRXInterface noServer;
  noServer.SetReportFile(u"/r/names.rpt");
  EXPECT_THROW(noServer.Open(), EOleSysError);
  EXPECT_EQ(noServer.FApplication, nullptr);
}

TEST(CrxInterface, ClearParamsFreesTheParametersItHolds) {
  TCRXInterface crx;
  // FParams holds raw pointers made with new; ClearParams is what deletes them and empties the
  // list.
  crx.FParams->Add(new TCRXParam{u"Empresa", Variant(std::int32_t{1})});
  crx.FParams->Add(new TCRXParam{u"Serie", Variant(u"A")});
  crx.ClearParams();  // the sanitizer's leak check sees what is not freed
  EXPECT_EQ(crx.FParams->Count(), 0);
  // Adding after ClearParams shows the emptied list is still usable.
  crx.FParams->Add(new TCRXParam{u"Otra", Variant()});
}
