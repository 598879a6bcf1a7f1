/*
 * Runs a single application-wide drag from plain Qt events. BeginDrag records the source and
 * installs an event filter on the application, and the filter routes moves and releases to
 * MouseMove and MouseRelease. DragTo sends leave, enter and move drag-overs to the control
 * ControlAt finds under the cursor. Finish clears the state before it raises the leave, drop and
 * end events. Dragging() is true exactly while source_ is set, so clearing source_ ends the drag.
 */
#include "platform/ui/TDragManager.h"

#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>

#include "platform/ui/Dialogs.h"
#include "platform/ui/TDragEvents.h"

TDragManager& TDragManager::Instance() {
  // Created on first use and never deleted.
  static TDragManager* manager = new TDragManager();
  return *manager;
}

QWidget* TDragManager::ControlAt(QPoint global) {
  // The active window first, then the others; within a window the deepest visible child.
  QWidgetList windows = QApplication::topLevelWidgets();
  if (QWidget* active = QApplication::activeWindow()) {
    windows.removeAll(active);
    windows.prepend(active);
  }
  for (QWidget* window : windows) {
    if (!window->isVisible()) continue;
    const QPoint local = window->mapFromGlobal(global);
    if (!window->rect().contains(local)) continue;
    QWidget* child = window->childAt(local);
    // childAt gives nullptr when no child covers the point, and the window itself is then the
    // control.
    return child ? child : window;
  }
  return nullptr;
}

void TDragManager::BeginDrag(QWidget* source, bool immediate, int threshold) {
  BeginDrag(source, immediate, threshold, QCursor::pos());
}

void TDragManager::BeginDrag(QWidget* source, bool immediate, int threshold, QPoint cursor) {
  if (source == nullptr) return;
  // A drag already running ends as a cancel, so its end event fires before this drag's start
  // event.
  if (Dragging()) CancelDrag();
  source_ = source;
  target_ = nullptr;
  accepted_ = false;
  started_ = immediate;
  // A negative threshold falls back to 5; a threshold of zero lets the first move start the drag.
  threshold_ = threshold < 0 ? 5 : threshold;
  pressed_ = cursor;
  // The application filter is installed once per drag and removed again in Finish.
  if (!filtering_) {
    qApp->installEventFilter(this);
    filtering_ = true;
  }
  if (TDragEvents* events = TDragEvents::Find(source); events && events->OnStartDrag)
    RunGuarded([&] { events->OnStartDrag(source); });
  // The start handler may have cancelled the drag or freed the source, so source_ is checked
  // again; an immediate drag sends its first drag-over at the press point.
  if (started_ && source_) DragTo(pressed_);
}

void TDragManager::ShowCursor() {
  // The class library's drag cursors: one where a drop is taken, "no drop" elsewhere.
  const Qt::CursorShape shape = accepted_ ? Qt::DragMoveCursor : Qt::ForbiddenCursor;
  // Qt stacks override cursors, so the first call pushes one and later calls only change it, which
  // leaves a single entry for Finish to restore.
  if (!cursorShown_) {
    QApplication::setOverrideCursor(QCursor(shape));
    cursorShown_ = true;
  } else {
    QApplication::changeOverrideCursor(QCursor(shape));
  }
}

void TDragManager::DragTo(QPoint global) {
  last_ = global;
  QWidget* target = ControlAt(global);
  // The previous target gets dsDragLeave with a throwaway accept flag.
  if (target != target_ && target_) {
    if (TDragEvents* events = TDragEvents::Find(target_); events && events->OnDragOver) {
      bool accept = true;
      const QPoint at = target_->mapFromGlobal(global);
      RunGuarded(
          [&] { events->OnDragOver(target_, source_, at.x(), at.y(), TDragState::dsDragLeave, accept); });
    }
  }
  // Example: moving from control A onto control B sends a leave to A and an enter to B, and the
  // next move within B sends a move.
  const TDragState state = target != target_ ? TDragState::dsDragEnter : TDragState::dsDragMove;
  target_ = target;
  // With no target, no source or no handler the flag stays false, so the cursor shows the no-drop
  // shape, including outside every window.
  accepted_ = false;
  TDragEvents* events = TDragEvents::Find(target_);
  if (target_ == nullptr || source_.isNull() || events == nullptr || !events->OnDragOver) {
    ShowCursor();
    return;
  }
  bool accept = true;
  const QPoint at = target_->mapFromGlobal(global);
  RunGuarded([&] { events->OnDragOver(target_, source_, at.x(), at.y(), state, accept); });
  accepted_ = accept;
  ShowCursor();
}

void TDragManager::MouseMove(QPoint global) {
  if (!Dragging()) return;
  if (!started_) {
    // Manhattan distance: after a press at (10,10) with threshold 5, a move to (13,12) starts the
    // drag because 3+2 is not below 5.
    if ((global - pressed_).manhattanLength() < threshold_) return;
    started_ = true;
  }
  DragTo(global);
}

void TDragManager::MouseRelease(QPoint global) {
  if (!Dragging()) return;
  // As in the class library, the drop goes to the target of the latest
  // move; a release elsewhere counts as one more move first.
  if (started_ && global != last_) DragTo(global);
  // A release before the threshold was passed ends the drag without a drop.
  Finish(started_, global);
}

void TDragManager::CancelDrag() {
  if (Dragging()) Finish(false, QCursor::pos());
}

void TDragManager::Finish(bool drop, QPoint global) {
  // Copies are taken so the state can be cleared before any handler runs; a handler that begins a
  // new drag then finds none in progress.
  QPointer<QWidget> source = source_;
  QPointer<QWidget> target = target_;
  // A drop needs a started drag, acceptance at the latest drag-over and a target that still
  // exists.
  const bool accepted = drop && accepted_ && !target.isNull();
  source_ = nullptr;
  target_ = nullptr;
  started_ = false;
  accepted_ = false;
  if (filtering_) {
    qApp->removeEventFilter(this);
    filtering_ = false;
  }
  if (cursorShown_) {
    QApplication::restoreOverrideCursor();
    cursorShown_ = false;
  }
  // The target always gets a leave, even when it is about to receive the drop.
  if (target) {
    if (TDragEvents* events = TDragEvents::Find(target); events && events->OnDragOver) {
      bool ignored = true;
      const QPoint at = target->mapFromGlobal(global);
      RunGuarded(
          [&] { events->OnDragOver(target, source, at.x(), at.y(), TDragState::dsDragLeave, ignored); });
    }
  }
  if (accepted && target && source) {
    if (TDragEvents* events = TDragEvents::Find(target); events && events->OnDragDrop) {
      const QPoint at = target->mapFromGlobal(global);
      RunGuarded([&] { events->OnDragDrop(target, source, at.x(), at.y()); });
    }
  }
  if (source) {
    if (TDragEvents* events = TDragEvents::Find(source); events && events->OnEndDrag) {
      // The end event names the target only for an accepted drop, with coordinates in the target's
      // space; otherwise x and y are screen coordinates.
      QObject* endTarget = accepted ? target.data() : nullptr;
      const QPoint at = endTarget && target ? target->mapFromGlobal(global) : global;
      RunGuarded([&] { events->OnEndDrag(source, endTarget, at.x(), at.y()); });
    }
  }
}

bool TDragManager::eventFilter(QObject* watched, QEvent* event) {
  // Outside a drag every event passes through untouched.
  if (!Dragging()) return QObject::eventFilter(watched, event);
  switch (event->type()) {
    case QEvent::MouseMove:
      MouseMove(static_cast<QMouseEvent*>(event)->globalPosition().toPoint());
      return true;
    case QEvent::MouseButtonRelease:
      MouseRelease(static_cast<QMouseEvent*>(event)->globalPosition().toPoint());
      return true;
    // While dragging, presses and double-clicks are swallowed so no control reacts to them.
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
      return true;
    case QEvent::KeyPress:
      // Only Esc is taken; other keys still reach their controls during the drag.
      if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        CancelDrag();
        return true;
      }
      break;
    default:
      break;
  }
  return QObject::eventFilter(watched, event);
}
