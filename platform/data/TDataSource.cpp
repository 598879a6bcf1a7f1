/*
 * Keeps the data set pointer valid: SetDataSet registers for the data set's free notification, and
 * Notification clears the pointer when that data set is removed.
 */
#include "platform/data/TDataSource.h"

#include "platform/data/TDataSet.h"

TDataSource::TDataSource(TComponent* owner) : TComponent(owner) {}

// Unregisters so the data set no longer notifies a freed source.
TDataSource::~TDataSource() { SetDataSet(nullptr); }

void TDataSource::SetDataSet(TDataSet* dataSet) {
  if (dataSet == dataSet_) return;
  if (dataSet_) dataSet_->RemoveFreeNotification(this);
  dataSet_ = dataSet;
  if (dataSet_) dataSet_->FreeNotification(this);
}

void TDataSource::Notification(TComponent* component, TOperation operation) {
  TComponent::Notification(component, operation);
  if (operation == TOperation::opRemove && component == dataSet_) dataSet_ = nullptr;
}
