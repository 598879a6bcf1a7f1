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

bool HaveProgram(const QString& program) {
  return !QStandardPaths::findExecutable(program).isEmpty();
}

std::u16string EanFontText(std::string digits) {
  static const char* kPatterns[] = {"PSAAAAAXDDDDDC", "PSABABBXDDDDDC", "PSABBABXDDDDDC", "PSABBBAXDDDDDC",
                                    "PSBAABBXDDDDDC", "PSBBAABXDDDDDC", "PSBBBAAXDDDDDC", "PSBABABXDDDDDC",
                                    "PSBABBAXDDDDDC", "PSBBABAXDDDDDC"};
  if (digits.size() == 12) digits = "0" + digits;
  std::string pattern;
  if (digits.size() == 13) {
    pattern = kPatterns[digits[0] - '0'];
    digits.insert(7, 1, '0');
  } else if (digits.size() == 8) {
    pattern = "SAAAXDDDC";
    digits.insert(4, 1, '0');
  } else {
    return {};
  }
  std::u16string out;
  for (size_t i = 0; i < pattern.size(); ++i) {
    const int d = digits[i] - '0';
    switch (pattern[i]) {
      case 'P':
        out += char16_t(0x21 + d);
        break;
      case 'S':
        out += char16_t(0x60 + d);
        break;
      case 'A':
        out += char16_t(0x30 + d);
        break;
      case 'B':
        out += char16_t(0x40 + d);
        break;
      case 'X':
        out += u'|';
        break;
      case 'D':
        out += char16_t(0x50 + d);
        break;
      case 'C':
        out += char16_t(0x70 + d);
        break;
    }
  }
  return out;
}

std::vector<std::string> ScanImage(const std::string& pngPath) {
  std::string out;
  RunProgram("zbarimg", {"-q", QString::fromStdString(pngPath)}, &out);
  std::vector<std::string> codes;
  size_t start = 0;
  while (start < out.size()) {
    size_t end = out.find('\n', start);
    if (end == std::string::npos) end = out.size();
    if (end > start) codes.push_back(out.substr(start, end - start));
    start = end + 1;
  }
  return codes;
}
