/*
 * Sets Qt's wait cursor through its override-cursor stack for the object's life, and does nothing
 * when no widget application is running.
 */
#include "platform/ui/TBusyCursor.h"

#include <QApplication>
#include <QCursor>

TBusyCursor::TBusyCursor() {
  if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr) return;
  QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
  set_ = true;
}

TBusyCursor::~TBusyCursor() {
  if (set_ && qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr)
    QApplication::restoreOverrideCursor();
}
