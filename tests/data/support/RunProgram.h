#pragma once
// Runs one of the project's programs (built beside the tests) as the system
// would, with its output and exit status, for the tests that go through a
// whole process.

#include <cstdio>
#include <string>

struct ProgramRun {
  int status = -1;  // the exit status; -1 when it did not end by itself
  std::string out;  // standard output and error, together
};

// "'text'" for a shell, whatever the text holds.
std::string ShellQuote(const std::string& text);
// Runs the program of the build folder named `program` with `args` (already
// quoted for the shell); one that runs longer than `limitSeconds` is killed.
ProgramRun RunProgram(const std::string& program, const std::string& args, int limitSeconds = 120);
// The same in two steps, for a test that acts while the program runs.
FILE* StartProgram(const std::string& program, const std::string& args, int limitSeconds = 120);
ProgramRun FinishProgram(FILE* started);
// Whether the build folder holds the program.
bool ProgramBuilt(const std::string& program);
