#pragma once
#include <windows.h>
#include "base/text_field.h"

// One installer per process.
extern HINSTANCE appInstance;
extern int installFinished;      // 0 while choosing a folder, 1 after installing
extern char installFolder[pathFieldSize];  // the folder that receives the payload
extern char workPath[pathFieldSize];       // scratch of the folder chooser and discovery
// What the dialog's run comes to, for a deployable installer's exit code:
// installed, left without installing, or the last attempt's failure.
extern unsigned installExitCode;
// Told of each item the install command writes or skips (the log); none: nobody.
struct PayloadItems;
extern const PayloadItems *installItemReports;
struct InstallLog;
extern InstallLog *installLog;  // none: no log
// A folder the command line names (/DIR): listed and chosen as a browsed one.
extern const char *presetFolder;

// installerTitle and the other texts that name the maker (UTF-8; the screen
// shows them from installer_texts.h).
#include "base/maker_identity.h"
