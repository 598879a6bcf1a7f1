#pragma once
// What the label window's database work costs with nothing around it: a
// process that attaches the database as the library does (WIN1252, the user
// and password of PELLUCOR_DB_USER and PELLUCOR_DB_PASSWORD when set), runs
// the host's statement, fetches every row into the client library's
// buffers and detaches. On a handful of labels it is the part of the fixed
// cost that no change to the project can take away.

// bench_labels_pdf --engine DATABASE STATEMENT-FILE; 0 when every row came.
int RunEngineAlone(int argc, char** argv);
