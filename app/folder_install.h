// One install into one folder, as the screen's install command and a
// silent install both make it: the host's default folder and the folder
// itself entered or made (one level each), the deployment recorded, the
// payload written; a folder made for a failed attempt that is still empty
// goes again.
#pragma once
#include <windows.h>
#include "payload/payload_extraction.h"

struct ExclusionList;

struct FolderInstall {
    // What to install where.
    HMODULE module;
    const char *folder;            // ends with a backslash
    const char *hostFolderToMake;  // a host's default folder to make first, or null
    unsigned folderImages;         // the widths of the images it takes (folderImages)
    const ExclusionList *exclusions;
    const PayloadProgress *progress;  // none: nobody is told
    const PayloadItems *items;        // none: nobody is told
    // What became of it.
    unsigned long folderError;  // the folder could be neither entered nor made
    unsigned long deployError;  // the record, the uninstaller or the entry could not be written
    PayloadFailure failure;     // the items that could not be installed
};

// True when every item was installed.
bool installIntoFolder(FolderInstall &install);

// Entering the folder is the test that it exists; one missing level is
// made. Returns 0, or the error of the call that failed.
unsigned long enterOrCreateFolder(const char *folder, bool &created);

struct InstallLog;

// Discovery of the plug-in folders into the candidate list, for a payload
// of the image's widths. A deployable installer that runs as the SYSTEM
// account (as deployment tools run it) leaves out the folders of that
// account's profile, AppData and Documents: they belong to no user. Each
// folder found, and each one left out, goes into the log. A search that
// takes longer than a second shows a small window that says so, unless
// `quiet` (/VERYSILENT shows nothing at all). `nativeMachine` is the
// Windows's (systemNativeMachine), which the folders' images depend on.
void discoverInstallFolders(HMODULE module, char *scratch, size_t capacity, InstallLog *log, bool quiet,
                            unsigned short nativeMachine);
