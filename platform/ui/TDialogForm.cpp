/*
 * Gives a QDialog the class library's form behaviour: a modal result that ShowModal returns,
 * children found by name, and a tab order of its own. childEvent keeps tabList_ in the order
 * children are added and SetTabOrder reorders it. TabStops expands that list into the focusable
 * widgets, which SelectNext and focusNextPrevChild walk. Enter and Esc are swallowed, so the
 * dialog does not close on them by itself.
 */
#include "platform/ui/TDialogForm.h"

#include <QChildEvent>
#include <QKeyEvent>
#include <algorithm>

#include "platform/classes/TFont.h"
#include "platform/ui/TApplicationServices.h"
#include "platform/ui/TCustomEdit.h"

TDialogForm::TDialogForm(QWidget* parent) : QDialog(parent) { setFont(DefaultFont()); }

QFont TDialogForm::DefaultFont() {
  const TFont defaults;
  QFont font(ToQString(defaults.Name()));
  // Height is negated to give the pixel size, so the default font's -11 gives 11 pixels.
  font.setPixelSize(-defaults.Height());
  return font;
}

TDialogForm::~TDialogForm() = default;

UnicodeString TDialogForm::Caption() const {
  return FromQString(windowTitle());
}

void TDialogForm::SetCaption(const UnicodeString& caption) {
  setWindowTitle(ToQString(caption));
}

void TDialogForm::SetClientWidth(int width) {
  resize(width, height());
}

void TDialogForm::SetClientHeight(int height) {
  resize(width(), height);
}

int TDialogForm::ShowModal() {
  // The reset lets done() map a close by Qt to mrOk or mrCancel instead of reusing the previous
  // showing's result.
  modalResult_ = mrNone;
  modal_ = true;
  exec();
  modal_ = false;
  // A form closed with no result set counts as cancelled.
  if (modalResult_ == mrNone) modalResult_ = mrCancel;
  return modalResult_;
}

void TDialogForm::SetModalResult(int result) {
  modalResult_ = result;
  // Outside ShowModal the value is only stored and nothing closes.
  if (result != mrNone && modal_) QDialog::done(result);
}

void TDialogForm::done(int result) {
  // Qt closes with Rejected (0) or Accepted (1): the close box and reject() mean Cancel.
  if (modalResult_ == mrNone) modalResult_ = result == QDialog::Accepted ? mrOk : mrCancel;
  QDialog::done(modalResult_);
}

QObject* TDialogForm::FindComponent(const UnicodeString& name) const {
  // An empty name never matches, not even children that have no name.
  if (name.empty()) return nullptr;
  const QString wanted = ToQString(name);
  // findChildren searches all descendants, so the first match in Qt's order of descendants wins.
  for (QObject* child : findChildren<QObject*>()) {
    if (child->objectName().compare(wanted, Qt::CaseInsensitive) == 0) return child;
  }
  return nullptr;
}

void TDialogForm::Register(QObject* child) {
  // A child added again keeps its place in the tab order.
  for (const QPointer<QObject>& entry : tabList_)
    if (entry == child) return;
  tabList_.emplace_back(child);
}

void TDialogForm::childEvent(QChildEvent* event) {
  if (event->added()) {
    Register(event->child());
  } else if (event->removed()) {
    // Removal also sweeps out entries whose object has been destroyed.
    std::erase_if(tabList_,
                  [&](const QPointer<QObject>& entry) { return entry.isNull() || entry == event->child(); });
  }
  QDialog::childEvent(event);
}

int TDialogForm::TabOrder(QWidget* control) const {
  int order = 0;
  for (const QPointer<QObject>& entry : tabList_) {
    // Only live widgets are numbered; non-widget children in tabList_ take no position.
    if (entry.isNull() || !entry->isWidgetType()) continue;
    if (entry == control) return order;
    ++order;
  }
  return -1;
}

void TDialogForm::SetTabOrder(QWidget* control, int order) {
  std::erase_if(tabList_, [&](const QPointer<QObject>& entry) {
    // After this erase only widgets remain, so order is an index among widgets. It is clamped: 99
    // with three other widgets puts the control last.
    return entry.isNull() || !entry->isWidgetType() || entry == control;
  });
  if (order < 0) order = 0;
  if (order > static_cast<int>(tabList_.size())) order = static_cast<int>(tabList_.size());
  tabList_.insert(tabList_.begin() + order, QPointer<QObject>(control));
}

namespace {

bool IsTabStop(const QWidget* widget) {
  // A stop must be enabled, not explicitly hidden, accept tab focus, and not be a window of its
  // own.
  return widget->isEnabled() && !widget->isHidden() && (widget->focusPolicy() & Qt::TabFocus) &&
         !widget->isWindow();
}

void AddTabStops(QWidget* widget, std::vector<QWidget*>& out) {
  if (IsTabStop(widget)) out.push_back(widget);
  // Children of a hidden widget are not visited.
  if (widget->isHidden()) return;
  for (QObject* child : widget->children()) {
    if (child->isWidgetType()) {
      auto* childWidget = static_cast<QWidget*>(child);
      // A child with a focus proxy, or a separate window, is skipped together with its own
      // children.
      if (!childWidget->isWindow() && childWidget->focusProxy() == nullptr) AddTabStops(childWidget, out);
    }
  }
}

}  // namespace

std::vector<QWidget*> TDialogForm::TabStops() const {
  std::vector<QWidget*> stops;
  for (const QPointer<QObject>& entry : tabList_) {
    if (entry.isNull() || !entry->isWidgetType()) continue;
    auto* widget = static_cast<QWidget*>(entry.data());
    // Only direct child widgets start a branch; their descendants follow in Qt's child order.
    if (widget->parentWidget() != this || widget->isWindow()) continue;
    AddTabStops(widget, stops);
  }
  return stops;
}

void TDialogForm::SelectNext(QWidget* current, bool forward) {
  const std::vector<QWidget*> stops = TabStops();
  if (stops.empty()) return;
  // A child of a control (a combo box's line edit) counts as the control.
  auto at = stops.end();
  // Walks up from current until it or one of its ancestors is a tab stop.
  for (QWidget* w = current; w && at == stops.end(); w = w->parentWidget())
    at = std::find(stops.begin(), stops.end(), w);
  size_t index;
  if (at == stops.end()) {
    // With the focus outside every stop, forward starts at the first stop and backward at the
    // last.
    index = forward ? 0 : stops.size() - 1;
  } else {
    const size_t here = static_cast<size_t>(at - stops.begin());
    // Wraps around: with 4 stops, forward from index 3 gives 0, and backward from 0 gives 3.
    index = forward ? (here + 1) % stops.size() : (here + stops.size() - 1) % stops.size();
  }
  stops[index]->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
}

bool TDialogForm::focusNextPrevChild(bool next) {
  SelectNext(focusWidget(), next);
  // Returning true tells Qt the move is handled, so Qt's own focus chain is not followed.
  return true;
}

void TDialogForm::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Escape:
    case Qt::Key_Return:
    case Qt::Key_Enter:
      // Accepting the key keeps QDialog from accepting or rejecting the dialog on it.
      event->accept();
      return;
    default:
      QDialog::keyPressEvent(event);
  }
}

void TDialogForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Spontaneous show events come from the window system, such as restoring a minimised window, so
  // FormShow runs only when the program shows the form.
  if (!event->spontaneous()) FormShow();
}
