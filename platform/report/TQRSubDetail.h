/*
 * A band with its own data set and master, plus optional header and footer bands, all held as
 * plain pointers that start null. PrintIfEmpty starts true. OnNeedData passes moreData by
 * reference, so the handler reports through it whether more data follows.
 */
#pragma once
// A detail band of its own data set, printed for each record of its master.

#include "platform/classes/TEvent.h"
#include "platform/report/TQRCustomBand.h"

class TDataSet;

using TQRNeedDataEvent = TEvent<void(TComponent* sender, bool& moreData)>;

class TQRSubDetail : public TQRCustomBand {
 public:
  explicit TQRSubDetail(TComponent* owner);
  const char* ClassName() const override { return "TQRSubDetail"; }

  TDataSet* DataSet() const { return dataSet_; }
  void SetDataSet(TDataSet* dataSet);
  TComponent* Master() const { return master_; }
  void SetMaster(TComponent* master);
  TQRCustomBand* HeaderBand() const { return headerBand_; }
  void SetHeaderBand(TQRCustomBand* band);
  TQRCustomBand* FooterBand() const { return footerBand_; }
  void SetFooterBand(TQRCustomBand* band);
  bool PrintIfEmpty() const { return printIfEmpty_; }
  void SetPrintIfEmpty(bool v) { printIfEmpty_ = v; }

  TQRNeedDataEvent OnNeedData;

 protected:
  // The component notification override; it is where removals reach this band.
  void Notification(TComponent* component, TOperation operation) override;

 private:
  TDataSet* dataSet_ = nullptr;
  TComponent* master_ = nullptr;
  TQRCustomBand* headerBand_ = nullptr;
  TQRCustomBand* footerBand_ = nullptr;
  bool printIfEmpty_ = true;
};
