/*
 * Installs an event filter that passes key presses to OnKeyDown, either for one widget or, in
 * preview mode, across the whole application for that widget and its descendants.
 */
#include "platform/ui/TKeyDownHook.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

TKeyDownHook::TKeyDownHook(QWidget* widget, TKeyEvent handler, bool preview)
    : QObject(widget), OnKeyDown(std::move(handler)), widget_(widget), preview_(preview) {
  if (preview_) {
    qApp->installEventFilter(this);
  } else {
    widget_->installEventFilter(this);
  }
}

TKeyDownHook::~TKeyDownHook() {
  // Only the application-wide filter needs removing; Qt drops a filter on the widget when the
  // filter object is destroyed.
  if (preview_) qApp->removeEventFilter(this);
}

bool TKeyDownHook::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress || !OnKeyDown) return QObject::eventFilter(watched, event);
  if (preview_) {
    // Keys of the widget and its children only, once each (not again on their way up).
    auto* target = qobject_cast<QWidget*>(watched);
    if (target == nullptr || (target != widget_ && !widget_->isAncestorOf(target))) return false;
    // A key press travelling up to ancestors would be seen again, so only the focus widget or the
    // hooked widget itself is taken.
    if (target != QApplication::focusWidget() && target != widget_) return false;
  } else if (watched != widget_) {
    return false;
  }
  auto* keyEvent = static_cast<QKeyEvent*>(event);
  WORD key = VirtualKeyOf(*keyEvent);
  // Keys with no virtual-key code pass on unhandled.
  if (key == 0) return false;
  OnKeyDown(widget_, key, ShiftStateOf(*keyEvent));
  // The press is consumed only when the handler has set the key to 0.
  return key == 0;
}
