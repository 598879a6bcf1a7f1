#pragma once
// A spin edit: a right-aligned line edit holding a number, with an up and a
// down button on its right (and the Up/Down keys) that add or take the
// increment. The value is what the text shows: whole numbers for vtInteger,
// `Decimals` places with the locale's decimal separator for vtFloat; text
// that is no number reads as the minimum. A minimum and maximum of 0 and 0
// set no limit. OnTopClick/OnBottomClick follow a step up/down, after the value changed.

#include <QToolButton>

#include "platform/ui/TCustomEdit.h"

enum class TValueType { vtInteger, vtFloat };

class TJvSpinEdit : public TCustomEdit {
  Q_OBJECT
 public:
  explicit TJvSpinEdit(QWidget* parent = nullptr);
  ~TJvSpinEdit() override;

  TValueType ValueType() const { return valueType_; }
  void SetValueType(TValueType type);
  int Decimals() const { return decimals_; }
  void SetDecimals(int decimals);
  double MinValue() const { return minValue_; }
  void SetMinValue(double value);
  double MaxValue() const { return maxValue_; }
  void SetMaxValue(double value);
  double Increment() const { return increment_; }
  void SetIncrement(double value) { increment_ = value; }
  // False: the text cannot be typed into; the buttons and keys still step.
  bool EditorEnabled() const { return editorEnabled_; }
  void SetEditorEnabled(bool enabled);

  // The number the text shows (kept within the limits).
  double Value() const;
  int AsInteger() const;
  // Kept within the limits and written as text (rounded to whole numbers or Decimals).
  void SetValue(double value);
  // Whether the text is the one SetValue(value) writes: the edit shows that
  // value, rounded, and nothing else was typed over it.
  bool Shows(double value) const;

  // Steps as the up/down buttons do.
  void StepUp();
  void StepDown();

  QToolButton* UpButton() const { return upButton_; }
  QToolButton* DownButton() const { return downButton_; }

  TNotifyEvent OnChange;
  TNotifyEvent OnTopClick;
  TNotifyEvent OnBottomClick;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  double Limited(double value) const;
  String TextOf(double value) const;
  void Step(double delta, const TNotifyEvent& after);
  void PlaceButtons();

  TValueType valueType_ = TValueType::vtInteger;
  int decimals_ = 2;
  double minValue_ = 0;
  double maxValue_ = 0;
  double increment_ = 1;
  bool editorEnabled_ = true;
  QToolButton* upButton_ = nullptr;
  QToolButton* downButton_ = nullptr;
};
