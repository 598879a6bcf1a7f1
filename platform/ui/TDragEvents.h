#pragma once
// The drag events a control carries, as the class library has them: a drag
// mode, and the start-drag, drag-over (with its Accept flag), drag-drop and
// end-drag events. TDragManager raises them from plain mouse events, without
// the platform's drag loop, so that drags run (and are tested) with no display.

#include <QObject>
#include <QPointer>
#include <functional>

class QWidget;

enum class TDragMode { dmManual, dmAutomatic };
enum class TDragState { dsDragEnter, dsDragLeave, dsDragMove };

// (sender) when a drag of the sender begins.
using TStartDragEvent = std::function<void(QObject* sender)>;
// (sender = the control under the cursor, source = the dragged control, x and y
// in the sender's coordinates, state, accept: true on entry, the handler may clear it).
using TDragOverEvent =
    std::function<void(QObject* sender, QObject* source, int x, int y, TDragState state, bool& accept)>;
// (sender = the control that accepted the drop, source, x, y in the sender's coordinates).
using TDragDropEvent = std::function<void(QObject* sender, QObject* source, int x, int y)>;
// (sender = the dragged control, target = the control that took the drop or nullptr, x, y).
using TEndDragEvent = std::function<void(QObject* sender, QObject* target, int x, int y)>;

class TDragEvents : public QObject {
  Q_OBJECT
 public:
  // Events of `control`, made on first use and freed with the control.
  static TDragEvents* Of(QWidget* control);
  // The events of `control` when it has any; nullptr otherwise.
  static TDragEvents* Find(const QWidget* control);

  TDragMode DragMode() const { return mode_; }
  // In automatic mode a press of the left button on the control begins a drag of it at once.
  void SetDragMode(TDragMode mode) { mode_ = mode; }

  TStartDragEvent OnStartDrag;
  TDragOverEvent OnDragOver;
  TDragDropEvent OnDragDrop;
  TEndDragEvent OnEndDrag;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  explicit TDragEvents(QWidget* control);
  QWidget* control_ = nullptr;
  TDragMode mode_ = TDragMode::dmManual;
};
