// The exit codes of a deployable installer and its uninstaller, those that
// deployment tools read (Windows Installer's own where it has one).
#pragma once
#include <windows.h>

struct PayloadFailure;

enum ExitCode : unsigned {
    exitInstalled = 0,
    exitAccessDenied = ERROR_ACCESS_DENIED,           // 5: the folder, or the product's folder
    exitInvalidSwitch = ERROR_INVALID_PARAMETER,      // 87
    exitDiskFull = ERROR_DISK_FULL,                   // 112
    exitUserLeft = ERROR_INSTALL_USEREXIT,            // 1602: left without installing, or said no
    exitFailed = ERROR_INSTALL_FAILURE,               // 1603: an item could not be installed or removed
    exitAlreadyRunning = ERROR_INSTALL_ALREADY_RUNNING,  // 1618
};

// The code for a folder that could not be entered or made, and for an
// install whose items failed: a full disk and a denied folder have codes of
// their own, every other reason is a failed install.
unsigned exitCodeForError(unsigned long error);
unsigned exitCodeForFailure(const PayloadFailure &failure);
