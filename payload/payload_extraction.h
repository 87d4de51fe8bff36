#pragma once
#include <windows.h>

struct ExclusionList;
struct PayloadWidths;

// What went wrong during one extraction: the first item that could not be
// installed, the system's reason, and how many items failed in all.
struct PayloadFailure {
    char itemName[400];
    int inRegistry;  // the item was a preset block, not a file
    unsigned long error;
    int failedItems;
};

// One run over the payload resources of a module into a folder. Into the
// folder of an editor of known width, the plug-in images of the other width
// are passed over: the editor could not load them.
struct PayloadJob {
    HMODULE module;
    const char *folder;  // ends with a backslash
    const ExclusionList *exclusions;
    PayloadFailure failure;
    const PayloadWidths *widths;  // none: every item goes into every folder
    int folderWidth;              // the editor's width; noWidth: not known
};

// Installs every payload resource of the job's module; true when every item
// that was not excluded was installed completely.
bool extractPayload(PayloadJob &job);
BOOL CALLBACK installPayloadResource(HMODULE module, LPCSTR type, LPSTR name, LONG_PTR job);
