/*
 * Gives a widget a set of drag events, held in a child object that Find locates by its object
 * name, and in automatic mode turns a left-button press on that widget into an immediate drag
 * through TDragManager.
 */
#include "platform/ui/TDragEvents.h"

#include <QMouseEvent>
#include <QWidget>

#include "platform/ui/TDragManager.h"

TDragEvents::TDragEvents(QWidget* control) : QObject(control), control_(control) {
  // Find looks up this exact name among the control's direct children; as the constructor is
  // private and Of checks Find first, each control gets at most one.
  setObjectName(QStringLiteral("qt_dragEvents"));
  control->installEventFilter(this);
}

TDragEvents* TDragEvents::Of(QWidget* control) {
  if (control == nullptr) return nullptr;
  if (TDragEvents* events = Find(control)) return events;
  return new TDragEvents(control);
}

TDragEvents* TDragEvents::Find(const QWidget* control) {
  if (control == nullptr) return nullptr;
  return control->findChild<TDragEvents*>(QStringLiteral("qt_dragEvents"), Qt::FindDirectChildrenOnly);
}

bool TDragEvents::eventFilter(QObject* watched, QEvent* event) {
  if (watched == control_ && event->type() == QEvent::MouseButtonPress && mode_ == TDragMode::dmAutomatic &&
      !TDragManager::Instance().Dragging()) {
    auto* mouse = static_cast<QMouseEvent*>(event);
    if (mouse->button() == Qt::LeftButton) {
      // The drag starts at once from the press point, and returning true keeps the press from
      // reaching the control.
      TDragManager::Instance().BeginDrag(control_, true, 5, mouse->globalPosition().toPoint());
      return true;
    }
  }
  return QObject::eventFilter(watched, event);
}
