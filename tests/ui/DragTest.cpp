/*
 * Tests the drag manager on a window split into a panel that accepts drops (x 0 to 200) and one
 * that refuses them (x 200 to 400), with a draggable label inside the first. Every handler appends
 * a line to `log`, so a test can compare the whole sequence of start, drag-over, drop and end
 * calls. Each test sends synthetic mouse events to the label, including moves whose points lie
 * over other panels. It then checks `log`, the override cursor and `TDragManager::Dragging()`. The
 * `App` member must stay declared before `window` so the QApplication exists before any widget is
 * built.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QMouseEvent>
#include <string>
#include <vector>

#include "platform/ui/TDragEvents.h"
#include "platform/ui/TDragManager.h"
#include "tests/ui/support/QtTestApp.h"

namespace {

// A window with a panel that accepts drops, one that refuses them, and a
// label in automatic drag mode on the first; every event is logged.
class Drag : public testing::Test {
 protected:
  // Geometry matters to the expected logs: `label` sits at (10,10) inside `accepting`, and the two
  // panels share the window's y axis, so a point's panel coordinates differ only by 200 in x.
  void SetUp() override {
    QtTestApp();
    window.setGeometry(100, 100, 400, 200);
    accepting = new QWidget(&window);
    accepting->setObjectName("accepting");
    accepting->setGeometry(0, 0, 200, 200);
    refusing = new QWidget(&window);
    refusing->setObjectName("refusing");
    refusing->setGeometry(200, 0, 200, 200);
    label = new QLabel(QStringLiteral("campo"), accepting);
    label->setObjectName("label");
    label->setGeometry(10, 10, 50, 20);
    TDragEvents* drag = TDragEvents::Of(label);
    drag->SetDragMode(TDragMode::dmAutomatic);
    // The end handler receives a null target when nothing took the drop, and `Name` turns that
    // into "nothing".
    drag->OnStartDrag = [this](QObject* s) { Log("start " + Name(s)); };
    drag->OnEndDrag = [this](QObject* s, QObject* t, int, int) { Log("end " + Name(s) + " on " + Name(t)); };
    for (QWidget* panel : {accepting, refusing}) {
      TDragEvents* events = TDragEvents::Of(panel);
      // The same handler serves both panels; `s` tells them apart.
      events->OnDragOver = [this](QObject* s, QObject* src, int x, int y, TDragState state, bool& accept) {
        // The state is printed by indexing this array with the enum's integer value, so the names
        // must follow the order of TDragState's values.
        static const char* states[] = {"enter", "leave", "move"};
        Log(std::string("over ") + Name(s) + " " + states[static_cast<int>(state)] + " " + std::to_string(x) +
            "," + std::to_string(y) + " from " + Name(src));
        // Only the accepting panel accepts; this alone decides the cursor shape the first test
        // checks and whether a release ends in a drop.
        accept = s == accepting;
      };
      events->OnDragDrop = [this](QObject* s, QObject* src, int x, int y) {
        Log("drop " + Name(src) + " on " + Name(s) + " " + std::to_string(x) + "," + std::to_string(y));
      };
    }
    // The window must be shown before `mapToGlobal` gives the screen points the tests use.
    ShowActive(&window);
  }

  static std::string Name(QObject* o) { return o ? o->objectName().toStdString() : std::string("nothing"); }
  void Log(const std::string& line) { log.push_back(line); }
  // Screen position of a point of `widget`.
  static QPoint At(QWidget* widget, int x, int y) { return widget->mapToGlobal(QPoint(x, y)); }
  // Every event goes to the given receiver even when the point lies over another panel. `button`
  // is always the left one, while `buttons` is the held state, which is NoButton on release.
  static void Mouse(QWidget* receiver, QEvent::Type type, QPoint global, Qt::MouseButtons buttons) {
    const QPointF local = receiver->mapFromGlobal(global);
    QMouseEvent event(type, local, local, QPointF(global), Qt::LeftButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(receiver, &event);
  }

  // Members are built in declaration order, so this constructor creates the QApplication before
  // `window` is constructed.
  struct App {
    App() { QtTestApp(); }
  } app;  // before the window
  QWidget window;
  QWidget* accepting = nullptr;
  QWidget* refusing = nullptr;
  QLabel* label = nullptr;
  std::vector<std::string> log;
};

// Automatic drag mode starts the drag on the press itself, so no threshold move is needed.
TEST_F(Drag, PressMoveAndReleaseOnAnAcceptingControlDrops) {
  Mouse(label, QEvent::MouseButtonPress, At(label, 5, 5), Qt::LeftButton);
  EXPECT_TRUE(TDragManager::Instance().Dragging());
  Mouse(label, QEvent::MouseMove, At(refusing, 20, 30), Qt::LeftButton);
  Mouse(label, QEvent::MouseMove, At(refusing, 25, 30), Qt::LeftButton);
  ASSERT_NE(QApplication::overrideCursor(), nullptr);
  EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::ForbiddenCursor);
  Mouse(label, QEvent::MouseMove, At(accepting, 100, 50), Qt::LeftButton);
  EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::DragMoveCursor);
  Mouse(label, QEvent::MouseButtonRelease, At(accepting, 101, 51), Qt::NoButton);
  EXPECT_FALSE(TDragManager::Instance().Dragging());
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  // Trace: leaving `refusing` for `accepting` (100,50) reports the leave in `refusing`'s frame, so
  // x = 100 - 200 = -100. The release at (101,51) first reports a move and a leave, and only then
  // the drop and the end.
  const std::vector<std::string> expected{
      "start label",
      "over label enter 5,5 from label",  // the dragged control is under the cursor at first; it has no
                                          // handler
      "over refusing enter 20,30 from label",
      "over refusing move 25,30 from label",
      "over refusing leave -100,50 from label",  // in the left control's coordinates
      "over accepting enter 100,50 from label",
      "over accepting move 101,51 from label",
      "over accepting leave 101,51 from label",
      "drop label on accepting 101,51",
      "end label on accepting",
  };
  // The label has no drag-over handler, so its line never appears.
  std::vector<std::string> wanted;
  // `rfind(prefix, 0) == 0` is a starts-with test.
  for (const std::string& line : expected)
    if (line.rfind("over label", 0) != 0) wanted.push_back(line);
  EXPECT_EQ(log, wanted);
}

// `refusing` sets `accept` to false, so the release produces no drop, and the end handler gets a
// null target.
TEST_F(Drag, ReleaseOverARefusingControlEndsWithoutTarget) {
  Mouse(label, QEvent::MouseButtonPress, At(label, 5, 5), Qt::LeftButton);
  Mouse(label, QEvent::MouseMove, At(refusing, 20, 30), Qt::LeftButton);
  Mouse(label, QEvent::MouseButtonRelease, At(refusing, 20, 30), Qt::NoButton);
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log.back(), "end label on nothing");
  for (const std::string& line : log) EXPECT_EQ(line.rfind("drop", 0), std::string::npos) << line;
}

// With `false`, the drag waits for the pointer to travel the given threshold of 5. The start is
// still logged at once, as the first expectation shows.
TEST_F(Drag, ADragThatWaitsForTheThresholdStartsOnlyAfterIt) {
  TDragManager::Instance().BeginDrag(label, false, 5, At(label, 5, 5));
  // The move is 2 across and 1 down, which is 3 and still under the threshold of 5.
  Mouse(label, QEvent::MouseMove, At(label, 7, 6), Qt::LeftButton);  // 3 pixels: not yet
  EXPECT_EQ(log, (std::vector<std::string>{"start label"}));
  Mouse(label, QEvent::MouseButtonRelease, At(label, 7, 6), Qt::NoButton);
  EXPECT_EQ(log, (std::vector<std::string>{"start label", "end label on nothing"}));

  log.clear();
  // The second run starts fresh; the move to `accepting` (150,150) is far past the threshold, so
  // the release finds a target.
  TDragManager::Instance().BeginDrag(label, false, 5, At(label, 5, 5));
  Mouse(label, QEvent::MouseMove, At(accepting, 150, 150), Qt::LeftButton);
  Mouse(label, QEvent::MouseButtonRelease, At(accepting, 150, 150), Qt::NoButton);
  EXPECT_EQ(log.back(), "end label on accepting");
}

TEST_F(Drag, EscCancelsAndTheSourceMayGoInItsEndHandler) {
  // The replaced end handler deletes the source inside the callback, so the manager must not touch
  // the label after calling it.
  TDragEvents::Of(label)->OnEndDrag = [this](QObject* s, QObject* t, int, int) {
    Log("end " + Name(s) + " on " + Name(t));
    delete s;
  };
  Mouse(label, QEvent::MouseButtonPress, At(label, 5, 5), Qt::LeftButton);
  Mouse(label, QEvent::MouseMove, At(accepting, 100, 100), Qt::LeftButton);
  // This key press cancels the drag; the end handler then runs with no target, even though the
  // pointer is over the accepting panel.
  SendKey(&window, 27);
  EXPECT_FALSE(TDragManager::Instance().Dragging());
  EXPECT_EQ(log.back(), "end label on nothing");
  // `findChild` searches by object name, so null here shows the label was really destroyed.
  EXPECT_EQ(window.findChild<QLabel*>("label"), nullptr);
}

TEST_F(Drag, AHandlerMayMoveTheDraggedControlToAnotherParent) {
  // A handler that reparents the dragged label into the panel under the pointer and moves it to
  // the pointer's panel coordinates. The drag must keep running while its source changes parent.
  TDragEvents::Of(refusing)->OnDragOver = [](QObject* s, QObject* src, int x, int y, TDragState,
                                                 bool& accept) {
    auto* dragged = static_cast<QWidget*>(src);
    if (dragged->parentWidget() != s) {
      dragged->setParent(static_cast<QWidget*>(s));
      dragged->show();
    }
    dragged->move(x, y);
    accept = true;
  };
  Mouse(label, QEvent::MouseButtonPress, At(label, 5, 5), Qt::LeftButton);
  Mouse(label, QEvent::MouseMove, At(refusing, 60, 70), Qt::LeftButton);
  Mouse(label, QEvent::MouseButtonRelease, At(refusing, 60, 70), Qt::NoButton);
  // The label ends up where the last drag-over put it: in `refusing`, at the release point (60,70)
  // in that panel's coordinates.
  EXPECT_EQ(label->parentWidget(), refusing);
  EXPECT_EQ(label->pos(), QPoint(60, 70));
}

}  // namespace
