/*
 * Runs external programs with QProcess and keeps their standard output; ScanImage splits zbarimg's
 * output into one string per non-empty line.
 */
#include "tests/support/Programs.h"

#include <QProcess>
#include <QStandardPaths>

int RunProgram(const QString& program, const QStringList& args, std::string* out) {
  QProcess p;
  p.setProcessChannelMode(QProcess::SeparateChannels);
  p.start(program, args);
  // A program that does not start within 10 seconds gives -1.
  if (!p.waitForStarted(10000)) return -1;
  p.waitForFinished(120000);
  // Output is read even after a crash; only a normal exit returns the exit code.
  if (out != nullptr) *out = p.readAllStandardOutput().toStdString();
  if (p.exitStatus() != QProcess::NormalExit) return -1;
  return p.exitCode();
}

bool HaveProgram(const QString& program) {
  return !QStandardPaths::findExecutable(program).isEmpty();
}

std::vector<std::string> ScanImage(const std::string& pngPath) {
  std::string out;
  RunProgram("zbarimg", {"-q", QString::fromStdString(pngPath)}, &out);
  std::vector<std::string> codes;
  size_t start = 0;
  while (start < out.size()) {
    size_t end = out.find('\n', start);
    if (end == std::string::npos) end = out.size();
    // Empty lines are dropped, and a last line with no newline is still kept.
    if (end > start) codes.push_back(out.substr(start, end - start));
    start = end + 1;
  }
  return codes;
}
