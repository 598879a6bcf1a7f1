#pragma once
// The application object that fonts, painting and the preview control need;
// made once per test program, on Qt's offscreen platform.

#include <QString>
#include <string>
#include <vector>

void EnsureReportTestApp();

// Runs a program to its end; returns its exit code, or -1 when it cannot start.
// Standard output goes to `out` when given.
int RunProgram(const QString& program, const QStringList& args, std::string* out = nullptr);

// True when the named program can be found on PATH.
bool HaveProgram(const QString& program);

// The EAN bar-code font text of 8, 12 or 13 digits, by the fonts' glyph table
// (what the label printing's encoder produces).
std::u16string EanFontText(std::string digits);

// zbarimg's answers for an image ("EAN-13:5901234123457", ...).
std::vector<std::string> ScanImage(const std::string& pngPath);
