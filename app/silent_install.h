// An install without questions (/SILENT, /VERYSILENT): into /DIR, into
// every folder found (/ALLFOLDERS), or into the folder the screen would
// preselect, with the components of /COMPONENTS or those the screen would
// select. /SILENT shows a small window with the progress; /VERYSILENT shows
// nothing at all. No message box ever waits for a person.
#pragma once
#include <windows.h>
#include <stddef.h>
#include "component_table.h"

struct CommandLine;
struct ExclusionList;
struct InstallLog;

// The components in the image (IDR_COMPONENTS), up to `capacity`.
int loadImageComponents(HMODULE module, ComponentText *entries, int capacity);

// The exclusions of a /COMPONENTS list: every component it does not name
// (names compared without case). False for a name the build has no
// component of, copied into `unknown`, and for a list that names none.
bool componentExclusions(const ComponentText *components, int count, const char *list, ExclusionList &exclusions,
                         char *unknown, size_t unknownCapacity);

// The install; returns the exit code.
unsigned runSilentInstall(HINSTANCE instance, const CommandLine &line, InstallLog &log);
