#pragma once
#include <windows.h>

struct ExclusionList;
struct PayloadWidths;

// An item's installed name and its NUL.
enum { itemNameSize = 400 };

// One item that could not be installed, and the system's reason.
struct FailedItem {
    char itemName[itemNameSize];
    int inRegistry;        // the item was a preset block, not a file
    unsigned long error;
    int oldFileInUse;      // its new file was written, but the old one could not be replaced
    int damaged;           // the installer's own copy of the item is damaged
};

// What went wrong during one extraction: the first items that could not be
// installed, each with its reason, and how many items failed in all.
struct PayloadFailure {
    enum { itemsKept = 4 };
    FailedItem items[itemsKept];
    int failedItems;
};

// Told how far an install is: the bytes of the job's items written so far,
// and in all.
struct PayloadProgress {
    void (*report)(void *context, unsigned long long done, unsigned long long total);
    void *context;
};

// Told of each item of a job: planned (listPayloadItems), then installed,
// failed (with the system's reason) or skipped (a deselected component, or
// a plug-in of the other width). `name` is the installed name.
enum class ItemOutcome { planned, installed, failed, skipped };
struct PayloadItems {
    void (*report)(void *context, const char *name, bool preset, unsigned long crc, unsigned long long size,
                   ItemOutcome outcome, unsigned long error);
    void *context;
};

// One run over the payload resources of a module into a folder. The plug-in
// images of a width the folder does not take are passed over: its editors
// could not load them.
struct PayloadJob {
    HMODULE module;
    const char *folder;  // ends with a backslash
    const ExclusionList *exclusions;
    PayloadFailure failure;
    const PayloadWidths *widths;  // none: every item goes into every folder
    unsigned folderImages;        // the widths of the images it takes (folderImages)
    const PayloadProgress *progress;  // none: nobody is told
    unsigned long long bytesDone, bytesTotal;
    const PayloadItems *items;  // none: nobody is told
};

// Installs every payload resource of the job's module; true when every item
// that was not excluded was installed completely. Each item is attempted,
// whatever became of the one before, and only bytes that match the item's
// recorded check are installed.
bool extractPayload(PayloadJob &job);
// Whether the job writes machine-wide preset values in both registry views
// (a payload of plug-in images), not only in the process's own.
bool machineViewsForJob(const PayloadJob &job);
// Tells the job's items of every item the job would install, with its
// recorded check, and writes nothing.
void listPayloadItems(PayloadJob &job);
BOOL CALLBACK installPayloadResource(HMODULE module, LPCSTR type, LPSTR name, LONG_PTR job);
