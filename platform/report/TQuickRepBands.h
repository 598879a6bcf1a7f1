#pragma once
// The report's switches for its standard bands: reading one tells whether the
// report has a band of that type; switching one on creates the band (owned by
// the report's owner, on the report), switching it off frees it.

#include "platform/classes/TPersistent.h"
#include "platform/report/TQRCustomBand.h"

class TQuickRep;

class TQuickRepBands : public TPersistent {
 public:
  explicit TQuickRepBands(TQuickRep* report) : report_(report) {}
  const char* ClassName() const override { return "TQuickRepBands"; }

  bool HasTitle() const { return Has(rbTitle); }
  bool HasPageHeader() const { return Has(rbPageHeader); }
  bool HasColumnHeader() const { return Has(rbColumnHeader); }
  bool HasDetail() const { return Has(rbDetail); }
  bool HasPageFooter() const { return Has(rbPageFooter); }
  bool HasSummary() const { return Has(rbSummary); }
  void SetHasTitle(bool v) { Switch(rbTitle, v); }
  void SetHasPageHeader(bool v) { Switch(rbPageHeader, v); }
  void SetHasColumnHeader(bool v) { Switch(rbColumnHeader, v); }
  void SetHasDetail(bool v) { Switch(rbDetail, v); }
  void SetHasPageFooter(bool v) { Switch(rbPageFooter, v); }
  void SetHasSummary(bool v) { Switch(rbSummary, v); }

  // The report's first band of the type, or nullptr.
  TQRCustomBand* Band(TQRBandType type) const;

 private:
  bool Has(TQRBandType type) const { return Band(type) != nullptr; }
  void Switch(TQRBandType type, bool on);
  TQuickRep* report_;
};
