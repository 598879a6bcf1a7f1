#pragma once
// The one drag in progress. A drag begins with BeginDrag (or a press on a
// control in automatic drag mode); while it lasts every mouse move goes to the
// control under the cursor as a drag-over, and the release drops on that
// control when it accepted, then tells the dragged control where the drag
// ended. Esc cancels. Plain mouse events drive it: no platform drag loop.

#include <QObject>
#include <QPoint>
#include <QPointer>

class QWidget;

class TDragManager : public QObject {
  Q_OBJECT
 public:
  static TDragManager& Instance();

  // Begins a drag of `source`: at once when `immediate`, else once the cursor
  // has moved `threshold` pixels (the class library's default is 5). The start
  // event is raised now in both cases.
  void BeginDrag(QWidget* source, bool immediate, int threshold = 5);
  // The same with the cursor's screen position given (from the mouse event
  // that begins the drag) rather than read from the platform.
  void BeginDrag(QWidget* source, bool immediate, int threshold, QPoint cursor);
  bool Dragging() const { return !source_.isNull(); }
  // The cursor's screen position when the current drag began.
  QPoint StartPoint() const { return pressed_; }
  QWidget* DragSource() const { return source_; }
  // Ends the drag without a target.
  void CancelDrag();

  // What the mouse does during a drag, in screen coordinates; the event
  // filter calls these, and tests may too.
  void MouseMove(QPoint global);
  void MouseRelease(QPoint global);

  // The control under a screen point, the dragged control included; nullptr outside every window.
  static QWidget* ControlAt(QPoint global);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  TDragManager() = default;
  void DragTo(QPoint global);
  void Finish(bool drop, QPoint global);
  void ShowCursor();

  QPointer<QWidget> source_;
  QPointer<QWidget> target_;
  bool started_ = false;
  bool accepted_ = false;
  int threshold_ = 5;
  QPoint pressed_;
  QPoint last_;  // where the latest drag-over was
  bool filtering_ = false;
  bool cursorShown_ = false;
};
