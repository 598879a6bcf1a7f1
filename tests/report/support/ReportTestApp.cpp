#include "tests/report/support/ReportTestApp.h"

#include <QApplication>
#include <QProcess>
#include <QStandardPaths>

void EnsureReportTestApp() {
  if (QCoreApplication::instance() != nullptr) return;
  static int argc = 1;
  static char name[] = "report-test";
  static char* argv[] = {name, nullptr};
  // Lives until the program ends; widgets of the preview tests need QApplication.
  static QApplication* app = new QApplication(argc, argv);
  (void)app;
}

int RunProgram(const QString& program, const QStringList& args, std::string* out) {
  QProcess p;
  p.setProcessChannelMode(QProcess::SeparateChannels);
  p.start(program, args);
  if (!p.waitForStarted(10000)) return -1;
  p.waitForFinished(120000);
  if (out != nullptr) *out = p.readAllStandardOutput().toStdString();
  if (p.exitStatus() != QProcess::NormalExit) return -1;
  return p.exitCode();
}

bool HaveProgram(const QString& program) { return !QStandardPaths::findExecutable(program).isEmpty(); }
