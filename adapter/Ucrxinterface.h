#pragma once
// One working connection to the report automation server: the application,
// one open report, the file it came from and its parameter names. The batch
// keeps one for its whole run; each format sets its file, opens it, works on
// FReport and closes it again.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/automation/AutomationStatus.h"
#include "platform/automation/ReportInterfaces.h"
#include "platform/classes/TStringList.h"
#include "platform/rtl/UnicodeString.h"

// Printing settings the helper carries; nothing here reads them.
struct TCustomPrinter {
  String Name;
  String Port;
  bool Selected = false;
};

struct TSysPrinter {
  std::int32_t Orientation = 0;
  std::int32_t PaperSize = 0;
  String Device;
  std::int32_t PaperSource = 9;
  std::int32_t Copies = 1;
};

// One report parameter to pass on opening.
struct TCRXParam {
  String Name;
  Variant Value;
};

// Holds the parameters without owning them; ClearParams frees them.
class TCRXParamList {
 public:
  int Count() const { return static_cast<int>(items_.size()); }
  TCRXParam* Items(int index) const { return items_.at(static_cast<size_t>(index)); }
  void Add(TCRXParam* param) { items_.push_back(param); }
  void Clear() { items_.clear(); }

 private:
  std::vector<TCRXParam*> items_;
};

class TCRXInterface {
 public:
  TCRXInterface();
  // Does not release an open report: callers call CloseReport first.
  ~TCRXInterface();
  TCRXInterface(const TCRXInterface&) = delete;
  TCRXInterface& operator=(const TCRXInterface&) = delete;

  void ClearParams();
  void SetReportFile(const String& fileName) { FReportFile = fileName; }
  // Creates the application on first use, then opens FReportFile unless a
  // report is open already. A failed call raises EOleSysError.
  void Open();
  // Opens FReportFile, applies the opening settings and reads the names of
  // its parameter fields.
  void LoadReport();
  IParameterFieldDefinitionsPtr GetParameterFields();
  void CloseReport();

 private:
  std::unique_ptr<TCustomPrinter> printer_ = std::make_unique<TCustomPrinter>();
  std::unique_ptr<std::int32_t> copies_ = std::make_unique<std::int32_t>(1);
  std::unique_ptr<TSysPrinter> sysPrinter_ = std::make_unique<TSysPrinter>();
  String text_;
  [[maybe_unused]] std::int32_t left_ = 0, top_ = 0, width_ = 0, height_ = 0;

 public:
  IApplicationPtr FApplication;
  IReportPtr FReport;
  String FReportFile;
  std::int32_t FReportOptions = 0;
  std::unique_ptr<TCRXParamList> FParams = std::make_unique<TCRXParamList>();
  std::unique_ptr<TStringList> FParameterNames = std::make_unique<TStringList>();

 private:
  [[maybe_unused]] bool flag1_ = false, flag2_ = false;
  [[maybe_unused]] std::int32_t pages_[4] = {-1, -1, -1, -1};
  [[maybe_unused]] std::int32_t extra_[2] = {0, 0};
};
