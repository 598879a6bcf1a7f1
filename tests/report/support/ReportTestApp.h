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
