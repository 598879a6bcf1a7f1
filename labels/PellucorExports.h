#pragma once
// What libPellucor.so offers the host: the label window, shown modally.
// Exported as "@ExecuteEtiquetas$qpbt1i" and "@ExecuteEtiquetas$qpbt1ipc".

// Opens the label window on the host's database (`databaseName`, server and
// path, or a bare path for the embedded engine) with the rows of the host's
// SELECT statement `sql`; `mode` 1 makes generic labels, any other value
// article labels. Returns whether the window closed with OK, which none of
// its controls gives: a call that showed the window returns false. An error
// while the window is built (database, statement, label data) leaves the
// call as that exception, and the window is not shown.
bool ExecuteEtiquetas(const char16_t* databaseName, const char16_t* sql, int mode);
// The same, after setting the sub-folder of the shell folders: `subFolder`
// (ANSI text; null counts as empty) followed by "\Etiquetas".
bool ExecuteEtiquetas(const char16_t* databaseName, const char16_t* sql, int mode, const char* subFolder);

// The library's entry routine: no work, success for every reason.
extern "C" int DllEntryPoint(void* instance, unsigned long reason, void* reserved);
