#pragma once
// The program's entry, in the library so that tests and the demo driver can
// run the whole program in their own process.

#include <exception>

// Runs Ostrevan: uses the application object when the caller has made one
// (its parameters are then argv[1..argc-1]), makes one from argc/argv
// otherwise; sets the title, creates the main window and runs the message
// loop until it is gone. An error that escapes is shown in the error box.
// Always returns 0.
int OstrevanMain(int argc, char** argv);

// The class library's box for an unexpected error: the application's title
// as caption, the error's message as text.
void ShowUnexpectedError(const std::exception& error);
