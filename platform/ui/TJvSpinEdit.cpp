/*
 * Implements the spin edit on top of TCustomEdit, with the text as the only store of the value.
 * Value parses the text on each call, and SetValue writes it back through TextOf, which clamps
 * with Limited and rounds to the value type and decimals. A validator limits typing to a sign,
 * ASCII digits and one decimal separator. The buttons and the Up/Down keys both go through Step,
 * and every text change raises OnChange.
 */
#include "platform/ui/TJvSpinEdit.h"

#include <QKeyEvent>
#include <QValidator>
#include <cmath>

#include "platform/rtl/FormatFloat.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/ui/Dialogs.h"

namespace {

// Lets through what can still become a number: a sign, digits and, for
// decimals, one separator of the locale in force when the text is checked.
class TSpinValidator : public QValidator {
 public:
  // The validator is a child of the edit and is freed with it; it reads the edit's type, decimals
  // and the separator on each check, so later changes apply without a new validator.
  TSpinValidator(const TJvSpinEdit* edit) : QValidator(const_cast<TJvSpinEdit*>(edit)), edit_(edit) {}

  State validate(QString& input, int&) const override {
    const bool decimals = edit_->ValueType() == TValueType::vtFloat && edit_->Decimals() > 0;
    const QChar separator(FormatSettings().DecimalSeparator);
    bool separatorSeen = false;
    for (qsizetype i = 0; i < input.size(); ++i) {
      const QChar c = input[i];
      // isDigit alone would also pass non-ASCII digits; the code-point check keeps them out.
      if (c.isDigit() && c.unicode() < 128) continue;
      // A minus sign is allowed only as the first character, and a plus sign is refused.
      if (c == u'-' && i == 0) continue;
      if (decimals && c == separator && !separatorSeen) {
        separatorSeen = true;
        continue;
      }
      return Invalid;
    }
    // Partial text such as an empty string or a lone "-" counts as Acceptable; Value then reads
    // what does not parse as the minimum.
    return Acceptable;
  }

 private:
  const TJvSpinEdit* edit_;
};

QToolButton* MakeStepButton(QWidget* parent, Qt::ArrowType arrow) {
  auto* button = new QToolButton(parent);
  button->setArrowType(arrow);
  button->setFocusPolicy(Qt::NoFocus);
  button->setAutoRaise(true);
  button->setCursor(Qt::ArrowCursor);
  return button;
}

}  // namespace

TJvSpinEdit::TJvSpinEdit(QWidget* parent) : TCustomEdit(parent) {
  setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  upButton_ = MakeStepButton(this, Qt::UpArrow);
  downButton_ = MakeStepButton(this, Qt::DownArrow);
  // With auto-repeat, a held button keeps stepping.
  upButton_->setAutoRepeat(true);
  downButton_->setAutoRepeat(true);
  // A click on a button takes the focus to the edit first, so that the step
  // is seen as a change of this field.
  connect(upButton_, &QToolButton::clicked, this, [this] {
    if (!hasFocus()) setFocus(Qt::MouseFocusReason);
    StepUp();
  });
  connect(downButton_, &QToolButton::clicked, this, [this] {
    if (!hasFocus()) setFocus(Qt::MouseFocusReason);
    StepDown();
  });
  connect(this, &QLineEdit::textChanged, this, [this] {
    if (OnChange) RunGuarded([this] { OnChange(this); });
  });
  // The right margin keeps typed text clear of the 15-pixel-wide buttons that PlaceButtons sets.
  setTextMargins(0, 0, 16, 0);
  setValidator(new TSpinValidator(this));
  // The text starts at 0 whatever the limits; with a minimum above 0, Value still reports the
  // minimum because it clamps.
  SetText(u"0");
}

TJvSpinEdit::~TJvSpinEdit() = default;

void TJvSpinEdit::SetValueType(TValueType type) {
  if (valueType_ == type) return;
  // The value is read under the old settings and written under the new ones, so 2.7 held as
  // vtFloat becomes the text "3" as vtInteger.
  const double value = Value();
  valueType_ = type;
  SetValue(value);
}

void TJvSpinEdit::SetDecimals(int decimals) {
  if (decimals < 0) decimals = 0;
  if (decimals > 15) decimals = 15;
  if (decimals_ == decimals) return;
  const double value = Value();
  decimals_ = decimals;
  SetValue(value);
}

void TJvSpinEdit::SetMinValue(double value) {
  minValue_ = value;
  // Rewriting the text pulls a value outside the new limits inside them at once.
  SetValue(Value());
}

void TJvSpinEdit::SetMaxValue(double value) {
  maxValue_ = value;
  SetValue(Value());
}

void TJvSpinEdit::SetEditorEnabled(bool enabled) {
  editorEnabled_ = enabled;
  SetReadOnly(!enabled);
}

double TJvSpinEdit::Limited(double value) const {
  // Example: a minimum of 5 and a maximum of 0 give only a lower bound, since the upper bound
  // applies only when the maximum exceeds the minimum; 0 and 0 give no bounds at all.
  if (minValue_ == 0 && maxValue_ == 0) return value;
  if (value < minValue_) return minValue_;
  if (maxValue_ > minValue_ && value > maxValue_) return maxValue_;
  return value;
}

double TJvSpinEdit::Value() const {
  double value = 0;
  // Text that does not parse, or that parses to infinity or NaN, reads as the minimum.
  if (!TryStrToFloat(Text(), value) || !std::isfinite(value)) value = minValue_;
  if (valueType_ == TValueType::vtInteger) value = std::round(value);
  return Limited(value);
}

int TJvSpinEdit::AsInteger() const {
  const double value = std::trunc(Value());
  // The value is truncated toward zero, then held at the ends of the int range instead of
  // overflowing the cast.
  if (value >= 2147483647.0) return 2147483647;
  if (value <= -2147483648.0) return -2147483647 - 1;
  return static_cast<int>(value);
}

String TJvSpinEdit::TextOf(double value) const {
  if (!std::isfinite(value)) value = minValue_;
  value = Limited(value);
  if (valueType_ == TValueType::vtInteger || decimals_ == 0) return FormatFloat(String(u"0"), value);
  // With 2 decimals the format is "0.00", so 3.14159 is written with two places.
  return FormatFloat(u"0." + String(static_cast<size_t>(decimals_), u'0'), value);
}

void TJvSpinEdit::SetValue(double value) {
  const String text = TextOf(value);
  // The same text is not set again, so a rewrite that changes nothing raises no OnChange.
  if (text != Text()) SetText(text);
}

bool TJvSpinEdit::Shows(double value) const {
  return Text() == TextOf(value);
}

void TJvSpinEdit::Step(double delta, const TNotifyEvent& after) {
  // Steps are blocked only when the edit was made read-only while the editor is enabled;
  // SetEditorEnabled(false) makes it read-only but still lets it step.
  if (isReadOnly() && editorEnabled_) return;
  SetValue(Value() + delta);
  if (after) RunGuarded([&] { after(this); });
}

void TJvSpinEdit::StepUp() {
  Step(increment_, OnTopClick);
}

void TJvSpinEdit::StepDown() {
  Step(-increment_, OnBottomClick);
}

void TJvSpinEdit::keyPressEvent(QKeyEvent* event) {
  // When Events.KeyPress reports true, the key gets no further handling here.
  if (Events.KeyPress(event)) return;
  if (event->key() == Qt::Key_Up) {
    StepUp();
    event->accept();
    return;
  }
  if (event->key() == Qt::Key_Down) {
    StepDown();
    event->accept();
    return;
  }
  // Other keys skip TCustomEdit's handler and go straight to QLineEdit's.
  QLineEdit::keyPressEvent(event);
}

void TJvSpinEdit::resizeEvent(QResizeEvent* event) {
  TCustomEdit::resizeEvent(event);
  PlaceButtons();
}

void TJvSpinEdit::PlaceButtons() {
  const int buttonWidth = 15;
  // Example: at height 21, half is 10, so the up button covers rows 1 to 9 and the down button
  // rows 10 to 19, each 15 wide and one pixel in from the right edge.
  const int half = height() / 2;
  upButton_->setGeometry(width() - buttonWidth - 1, 1, buttonWidth, half - 1);
  downButton_->setGeometry(width() - buttonWidth - 1, half, buttonWidth, height() - half - 1);
}
