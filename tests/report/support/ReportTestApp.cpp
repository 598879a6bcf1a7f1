/*
 * Creates the Qt application at most once per test program, and builds the text that an EAN
 * bar-code font draws for 8, 12 or 13 digits.
 */
#include "tests/report/support/ReportTestApp.h"

#include <QApplication>

void EnsureReportTestApp() {
  // Any existing application instance is reused as it is.
  if (QCoreApplication::instance() != nullptr) return;
  // Static because QApplication keeps references to argc and argv for its whole lifetime.
  static int argc = 1;
  static char name[] = "report-test";
  static char* argv[] = {name, nullptr};
  // Lives until the program ends; widgets of the preview tests need QApplication.
  static QApplication* app = new QApplication(argc, argv);
  (void)app;
}

std::u16string EanFontText(std::string digits) {
  static const char* kPatterns[] = {"PSAAAAAXDDDDDC", "PSABABBXDDDDDC", "PSABBABXDDDDDC", "PSABBBAXDDDDDC",
                                    "PSBAABBXDDDDDC", "PSBBAABXDDDDDC", "PSBBBAAXDDDDDC", "PSBABABXDDDDDC",
                                    "PSBABBAXDDDDDC", "PSBBABAXDDDDDC"};
  // A 12-digit code gets a leading zero and is handled as 13 digits.
  if (digits.size() == 12) digits = "0" + digits;
  std::string pattern;
  if (digits.size() == 13) {
    // The first digit selects the pattern: one letter per output character.
    pattern = kPatterns[digits[0] - '0'];
    // The inserted zero lines the digits up with the 14-letter pattern; its position is the 'X',
    // which emits '|' and ignores its digit.
    digits.insert(7, 1, '0');
  } else if (digits.size() == 8) {
    pattern = "SAAAXDDDC";
    digits.insert(4, 1, '0');
  } else {
    // Any other length yields an empty string.
    return {};
  }
  std::u16string out;
  // Each letter adds its own base offset to the digit at the same position.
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
