// The uninstaller a deployable installer writes beside its record: the
// same code, carrying the product's facts and the languages but no payload.
// It removes what the record lists, then the entry and itself: a running
// program cannot delete its own image, so a copy of it in the temporary
// folder waits for it to end and removes it and its folder (the copy goes
// at the next restart).
#pragma once
#include <windows.h>
#include <stddef.h>

struct CommandLine;
struct InstallLog;
struct UninstallReport;

// The list of a report's files for a message: up to the names kept, one a
// line, and how many more.
bool reportFileList(wchar_t *field, size_t capacity, const char (*names)[780], int kept, int total);

unsigned runUninstaller(HINSTANCE instance, const CommandLine &line, InstallLog &log);
