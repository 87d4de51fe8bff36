#include "install_failure.h"
#include "installer_state.h"
#include "base/text_field.h"
#include "payload/payload_extraction.h"

static void appendSystemReason(char *field, size_t capacity, unsigned long error)
{
    char reason[300];
    DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error,
                                  0, reason, sizeof reason, nullptr);
    while (length && (reason[length - 1] == '\r' || reason[length - 1] == '\n' || reason[length - 1] == ' '))
        reason[--length] = 0;
    if (!length) {
        textCopy(reason, "System error ");
        textAppendNumber(reason, sizeof reason, error, 1);
        textAppend(reason, ".");
    }
    textAppend(field, capacity, reason);
}

// A preset block goes to the registry: no other folder would help.
static const char *registryAdvice(unsigned long error)
{
    switch (error) {
    case ERROR_ACCESS_DENIED:
        return "Please run the installer as administrator, and try again.";
    }
    return "Please close other programs, or restart Windows, and try again.";
}

const char *failureAdvice(const FailedItem &item)
{
    // Its own copy of the item is bad: no folder, and no second try, helps.
    if (item.damaged)
        return "This installer is damaged: please download it again, and run the new copy.";
    if (item.inRegistry)
        return registryAdvice(item.error);
    if (item.oldFileInUse || item.error == ERROR_SHARING_VIOLATION || item.error == ERROR_LOCK_VIOLATION ||
        item.error == ERROR_USER_MAPPED_FILE)
        return "Please close any image editor that uses the plug-ins, or choose another folder, and try again.";
    switch (item.error) {
    case ERROR_FILENAME_EXCED_RANGE:
        return "The folder's path is too long for the files it would hold: please choose another folder with a "
               "shorter path, and try again.";
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return "Please free some space on the disk, or choose another folder on another disk, and try again.";
    case ERROR_ACCESS_DENIED:
    case ERROR_WRITE_PROTECT:
        return "Please choose another folder, or run the installer as administrator, and try again.";
    }
    return "Please choose another folder, and try again.";
}

static bool sameCause(const FailedItem &a, const FailedItem &b)
{
    return a.error == b.error && !a.oldFileInUse == !b.oldFileInUse && !a.inRegistry == !b.inRegistry &&
           !a.damaged == !b.damaged;
}

// "(N more items could not be installed either)", with what follows it.
static void appendMoreItems(char *field, size_t capacity, int count, const char *ending)
{
    textAppend(field, capacity, "(");
    textAppendNumber(field, capacity, (unsigned)count, 1);
    textAppend(field, capacity, count == 1 ? " more item" : " more items");
    textAppend(field, capacity, " could not be installed either");
    textAppend(field, capacity, ending);
}

bool installFailureText(char *field, size_t capacity, const PayloadFailure &failure, const char *folder)
{
    // The items kept with their reasons: the first always, later ones as
    // far as they were recorded.
    int kept = 1;
    while (kept < failure.failedItems && kept < PayloadFailure::itemsKept && failure.items[kept].itemName[0])
        kept++;
    const FailedItem &first = failure.items[0];
    bool oneCause = true, anyFile = false, anyRegistry = false;
    for (int i = 0; i < kept; i++) {
        oneCause = oneCause && sameCause(failure.items[i], first);
        anyFile = anyFile || !failure.items[i].inRegistry;
        anyRegistry = anyRegistry || failure.items[i].inRegistry;
    }

    textCopy(field, capacity, makerName);
    textAppend(field, capacity, " could not install ");
    if (oneCause) {
        textAppend(field, capacity, first.itemName);
    } else {
        textAppendNumber(field, capacity, (unsigned)failure.failedItems, 1);
        textAppend(field, capacity, " items");
    }
    if (!anyFile) {
        textAppend(field, capacity, " into the registry.");
    } else {
        textAppend(field, capacity, " into the folder\r\n");
        textAppend(field, capacity, folder);
        if (anyRegistry)
            textAppend(field, capacity, "\r\nand into the registry.");
    }
    textAppend(field, capacity, "\r\n\r\n");

    if (oneCause) {
        appendSystemReason(field, capacity, first.error);
        if (failure.failedItems > 1) {
            textAppend(field, capacity, "\r\n");
            appendMoreItems(field, capacity, failure.failedItems - 1,
                            failure.failedItems <= kept ? ", for the same reason.)" : ".)");
        }
        textAppend(field, capacity, "\r\n\r\n");
        return textAppend(field, capacity, failureAdvice(first));
    }

    // Several causes: each item with the reason Windows gave for it, and
    // the advice for each cause once.
    for (int i = 0; i < kept; i++) {
        const FailedItem &item = failure.items[i];
        textAppend(field, capacity, item.itemName);
        textAppend(field, capacity, anyFile && item.inRegistry ? " (registry): " : ": ");
        appendSystemReason(field, capacity, item.error);
        textAppend(field, capacity, "\r\n");
    }
    if (failure.failedItems > kept)
        appendMoreItems(field, capacity, failure.failedItems - kept, ".)\r\n");
    bool fitted = true;
    for (int i = 0; i < kept; i++) {
        const char *advice = failureAdvice(failure.items[i]);
        bool given = false;
        for (int j = 0; j < i; j++)
            given = given || failureAdvice(failure.items[j]) == advice;
        if (!given)
            fitted = textAppend(field, capacity, "\r\n") && textAppend(field, capacity, advice);
    }
    return fitted;
}

bool folderFailureText(char *field, size_t capacity, const char *folder, unsigned long error)
{
    textCopy(field, capacity, makerName);
    textAppend(field, capacity, " could not open or create the folder\r\n");
    textAppend(field, capacity, folder);
    textAppend(field, capacity, "\r\n\r\n");
    appendSystemReason(field, capacity, error);
    return textAppend(field, capacity, "\r\n\r\nPlease choose another folder and try again.");
}

static void showFailureBox(HWND dialog, const char *text)
{
    MessageBoxA(dialog, text, installerTitle, MB_OK | MB_ICONERROR);
}

void showInstallFailure(HWND dialog, const PayloadFailure &failure, const char *folder)
{
    char text[1600];
    installFailureText(text, sizeof text, failure, folder);
    showFailureBox(dialog, text);
}

void showFolderFailure(HWND dialog, const char *folder, unsigned long error)
{
    char text[1600];
    folderFailureText(text, sizeof text, folder, error);
    showFailureBox(dialog, text);
}
