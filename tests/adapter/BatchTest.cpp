// The batch frame around the formats: progress, list entries, the count,
// and what happens when something fails outside the adaptation of a format.

#include <gtest/gtest.h>

#include <stdexcept>

#include "support/AdapterFixture.h"
#include "platform/rtl/CodePage.h"

namespace {

// Turns a UTF-8 path into the adapter's String, so expected format entries compare equal to what
// the view recorded.
String W(const std::string& s) { return Utf8ToUnicode(s); }

// A view whose progress text fails on the given format (from 1), as the
// class library's own failures (out of memory) would.
class FailingView : public RecordingView {
 public:
  explicit FailingView(int failAt) : failAt_(failAt) {}
  // The base call runs before the throw, so the recording view keeps the text of the call that
  // fails; FailingView(2) lets the first format finish and throws on the second.
  void ProgressText(const String& text) override {
    RecordingView::ProgressText(text);
    if (++calls_ == failAt_) throw std::runtime_error("sin memoria");
  }
  void MainEnabled(bool enabled) override {
    RecordingView::MainEnabled(enabled);
    // Only the enabling call is measured: it records how many log lines existed when the main
    // panel came back, which the failure test compares with the final log size.
    if (enabled) logSizeWhenEnabled = Log.size();
  }
  size_t logSizeWhenEnabled = 0;

 private:
  int failAt_;
  int calls_ = 0;
};

}  // namespace

// An already linked report, a plain FACTURA and that same report under the kind OTRA: all three
// are listed, selected and advance the progress, but the count of 1 shows that only one of them is
// adapted.
TEST(Batch, ProgressEntriesAndCountOfAMixedList) {
  AdapterFixture f;
  const std::string good = f.Report("bueno.rpt", [](fake::Report& r) { BuildInvoice(r, u"FACTURA"); });
  const std::string linked = f.Report("vinculado.rpt", [](fake::Report& r) {
    BuildInvoice(r, u"FACTURA");
    r.AddTable(u"VERIFACTU", {u"VERIFACTU_GUID"});
  });
  auto lines = f.RunLines({"FACTURA;" + linked, "FACTURA;" + good, "OTRA;" + good});
  EXPECT_EQ(f.Count, 1);
  EXPECT_EQ(f.view.Panel1, u"3/3");
  EXPECT_EQ(f.view.ProgressMaximum, 3);
  EXPECT_EQ(f.view.Position, 0) << "back at 0 after the run";
  EXPECT_EQ(f.view.Selected, (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(f.view.Formats, (std::vector<String>{W(linked), W(good), W(good)}));
  EXPECT_EQ(f.view.MainEnabledCalls, (std::vector<bool>{false, true}));
  EXPECT_GE(f.view.MessagePumps, 4) << "once per format and once at the end";
  // Index 1 is the blank line after the start line; size minus 3 is the blank line in front of the
  // end and count lines.
  EXPECT_EQ(f.WholeLog.at(1), u"");
  EXPECT_EQ(f.WholeLog.at(f.WholeLog.size() - 3), u"");
  EXPECT_EQ(f.work->Crx(), nullptr) << "the helper lives for the run only";
  EXPECT_TRUE(f.work->BatchStarted());
  EXPECT_FALSE(f.work->BatchRunning());

  // A second call runs nothing.
  const size_t logged = f.view.Log.size();
  f.work->ProcessFormats();
  EXPECT_EQ(f.view.Log.size(), logged);
}

// The list has three lines and the view throws on the second progress text, so a is adapted, b is
// left untouched, and the closing lines reach the screen and the file before the exception leaves
// ProcessFormats.
TEST(Batch, AFailureOutsideTheFormatsEndsTheLoopAfterTheClosingLines) {
  AdapterFixture f;
  const std::string a = f.Report("a.rpt", [](fake::Report& r) { BuildInvoice(r, u"FACTURA"); });
  const std::string b = f.Report("b.rpt", [](fake::Report& r) { BuildInvoice(r, u"FACTURA"); });
  FailingView view(2);
  const std::string list = (f.dir / "lista.txt").string();
  WriteBytes(list, "FACTURA;" + a + "\r\nFACTURA;" + b + "\r\nFACTURA;" + a + "\r\n");
  TAdaptadorVerifactu work({W((f.dir / "base").string()), W(list)}, &view);
  EXPECT_THROW(work.ProcessFormats(), std::runtime_error);
  ASSERT_GE(view.Log.size(), 3u);
  EXPECT_EQ(view.Log.back(), u"Reports modificados: 1") << "the formats before the failure count";
  // Three from the end is the blank separator in front of the end and count lines.
  EXPECT_EQ(view.Log[view.Log.size() - 3], u"");
  EXPECT_EQ(view.Panel1, u"2/3");
  EXPECT_EQ(view.Position, 0);
  EXPECT_EQ(view.MainEnabledCalls.back(), true);
  EXPECT_EQ(view.logSizeWhenEnabled, view.Log.size()) << "the main panel comes back last";
  EXPECT_EQ(work.Crx(), nullptr);
  EXPECT_FALSE(work.BatchRunning());
  EXPECT_EQ(ReadBytes(b), "original") << "the format after the failure is not touched";
  const std::string log = ReadBytes((f.dir / "base" / "log" / "rpts_verifactu.log").string());
  EXPECT_NE(log.find("\r\n\r\n"), std::string::npos);
  // The last 24 bytes are the count line with its CR LF: 22 characters plus 2.
  EXPECT_EQ(log.substr(log.size() - 24), "Reports modificados: 1\r\n");
}

// An earlier log file is emptied when the batch starts; an empty list then leaves only the frame
// of five lines: start, blank, blank, end and count.
TEST(Batch, EachRunStartsTheLogAfresh) {
  AdapterFixture f;
  const std::string base = (f.dir / "base").string();
  std::filesystem::create_directories(f.dir / "base" / "log");
  WriteBytes(base + "/log/rpts_verifactu.log", "de una ejecución anterior\r\n");
  f.RunLines({});
  const std::string log = ReadBytes(base + "/log/rpts_verifactu.log");
  EXPECT_EQ(log.find("anterior"), std::string::npos);
  EXPECT_EQ(f.WholeLog.size(), 5u);
  EXPECT_EQ(f.Count, 0);
  EXPECT_EQ(f.view.ProgressMaximum, 0);
}
