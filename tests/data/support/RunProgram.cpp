/*
 * Runs a program from the build folder through the shell, under timeout(1), and gathers its
 * combined output and exit status. The program's path comes from PROJECT_BINARY_DIR, or from the
 * current folder when that is unset. StartProgram opens a read pipe, and FinishProgram must then
 * be given that pipe to read it to the end and close it.
 */
#include "tests/data/support/RunProgram.h"

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace {

std::string ProgramPath(const std::string& program) {
  const char* bin = std::getenv("PROJECT_BINARY_DIR");
  return std::string(bin ? bin : ".") + "/" + program;
}

}  // namespace

std::string ShellQuote(const std::string& text) {
  std::string q = "'";
  // Each quote closes the quoting, adds an escaped quote and reopens it: a'b becomes 'a'\''b'.
  for (char c : text) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

bool ProgramBuilt(const std::string& program) {
  return std::filesystem::exists(ProgramPath(program));
}

FILE* StartProgram(const std::string& program, const std::string& args, int limitSeconds) {
  // timeout(1) ends a program that hangs, so that the test fails instead.
  const std::string command = "timeout -s KILL " + std::to_string(limitSeconds) + " " +
                              ShellQuote(ProgramPath(program)) + " " + args + " 2>&1";
  // The arguments go into the command as they are given, so the caller must quote them.
  return popen(command.c_str(), "r");
}

ProgramRun RunProgram(const std::string& program, const std::string& args, int limitSeconds) {
  return FinishProgram(StartProgram(program, args, limitSeconds));
}

ProgramRun FinishProgram(FILE* p) {
  ProgramRun r;
  // A pipe that never opened gives status -1 and no output.
  if (!p) return r;
  char buf[4096];
  size_t n = 0;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) r.out.append(buf, n);
  const int st = pclose(p);
  // Status 137 (128 plus SIGKILL's 9) is what timeout gives a program it killed, so it counts as
  // not ending by itself, as does a program ended by a signal.
  r.status = WIFEXITED(st) && WEXITSTATUS(st) != 137 ? WEXITSTATUS(st) : -1;
  return r;
}
