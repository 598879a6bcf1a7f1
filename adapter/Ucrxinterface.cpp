/*
 * Open creates the application object on first use and opens FReportFile through LoadReport, which
 * applies the opening settings and records the report's parameter names. CloseReport drops the
 * report, so a later SetReportFile and Open load the next file with the same application.
 */
#include "adapter/Ucrxinterface.h"

#include "platform/automation/ReportServer.h"

TCRXInterface::TCRXInterface() = default;

TCRXInterface::~TCRXInterface() { ClearParams(); }

void TCRXInterface::ClearParams() {
  for (int i = 0; i < FParams->Count(); ++i) delete FParams->Items(i);
  FParams->Clear();
}

void TCRXInterface::Open() {
  if (!FApplication) {
    IApplicationPtr application;
    OLECHECK(CoCreateInstance(CLSID_Application, &application));
    FApplication = std::move(application);
  }
  if (!FReport) LoadReport();
}

void TCRXInterface::LoadReport() {
  if (!FReport) {
    IReportPtr report;
    // The report is opened from a temporary copy of FReportFile.
    OLECHECK(FApplication->OpenReport(FReportFile, Variant(std::int32_t{crOpenReportByTempCopy}), &report));
    FReport = std::move(report);
  }
  // Nothing is to wait on a user or a printer: no dialog, no check.
  FReport->put_DisplayProgressDialog(0);
  FReport->put_VerifyOnEveryPrint(0);
  FReport->put_FieldMappingType(crAutoFieldMapping);

  // Cleared first, so the list holds the names of this report only and never carries any over from
  // an earlier one.
  FParameterNames->Clear();
  std::int32_t count = 0;
  // Parameter fields are numbered from 1 up to the count, and the count is read afresh on each
  // pass.
  for (std::int32_t i = 1;; ++i) {
    OLECHECK(GetParameterFields()->get_Count(&count));
    if (i > count) break;
    IParameterFieldDefinitionPtr field;
    OLECHECK(GetParameterFields()->Item(i, &field));
    String name;
    OLECHECK(field->get_ParameterFieldName(&name));
    FParameterNames->Add(name);
  }
}

IParameterFieldDefinitionsPtr TCRXInterface::GetParameterFields() {
  IParameterFieldDefinitionsPtr fields;
  OLECHECK(FReport->get_ParameterFields(&fields));
  return fields;
}

void TCRXInterface::CloseReport() {
  if (FReport) FReport.reset();
}
