#pragma once
// Programs that tests run on what the system produced: poppler's tools on
// PDF files, zbarimg on images of bar codes.

#include <QString>
#include <QStringList>
#include <string>
#include <vector>

// Runs a program to its end; returns its exit code, or -1 when it cannot start.
// Standard output goes to `out` when given.
int RunProgram(const QString& program, const QStringList& args, std::string* out = nullptr);

// True when the named program can be found on PATH.
bool HaveProgram(const QString& program);

// zbarimg's answers for an image ("EAN-13:5901234123457", ...).
std::vector<std::string> ScanImage(const std::string& pngPath);
