// ostrevan-demo <base folder> <format list file>
//
// Hosts the Ostrevan program as it is (same entry, same window, same
// parameters) and plays the user: when "Cerrar" becomes enabled, that is
// when the batch is over, it presses it. Exit code 0, as the program's.

#include <QApplication>
#include <QPushButton>
#include <QTimer>

#include "adapter/OstrevanMain.h"
#include "adapter/uFKESTRAVA.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QTimer user;
  user.setInterval(20);
  QObject::connect(&user, &QTimer::timeout, [&] {
    if (FKESTRAVA && FKESTRAVA->isVisible() && FKESTRAVA->btnClose->isEnabled()) {
      user.stop();
      FKESTRAVA->btnClose->click();
    }
  });
  user.start();
  return OstrevanMain(argc, argv);
}
