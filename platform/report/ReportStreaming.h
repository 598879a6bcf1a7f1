#pragma once
// Published properties of the report model classes, for text form files.
// Safe to call more than once; registers the descriptions only (the class
// registry of what a form file may create is filled by whoever loads files).

void RegisterReportStreaming();
