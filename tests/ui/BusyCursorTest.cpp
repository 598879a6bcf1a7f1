// The hourglass for the life of the busy objects, nested ones included.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCursor>
#include <optional>

#include "platform/ui/TBusyCursor.h"
#include "tests/ui/support/QtTestApp.h"

namespace {

TEST(BusyCursor, ShowsTheHourglassUntilTheOutermostEnds) {
  QtTestApp();
  ASSERT_EQ(QApplication::overrideCursor(), nullptr);
  // optional lets the outer object end at a chosen point, through reset, while the test goes on
  // checking.
  std::optional<TBusyCursor> outer(std::in_place);
  ASSERT_NE(QApplication::overrideCursor(), nullptr);
  EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
  {
    const TBusyCursor inner;
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
  }
  // When inner ends the hourglass stays, because outer still lives; only resetting outer removes
  // the override cursor.
  ASSERT_NE(QApplication::overrideCursor(), nullptr);
  EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
  outer.reset();
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

}  // namespace
