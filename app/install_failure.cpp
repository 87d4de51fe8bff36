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

bool installFailureText(char *field, size_t capacity, const PayloadFailure &failure, const char *folder)
{
    textCopy(field, capacity, "Tarnwick could not install ");
    textAppend(field, capacity, failure.itemName);
    if (failure.inRegistry) {
        textAppend(field, capacity, " into the registry.");
    } else {
        textAppend(field, capacity, " into the folder\r\n");
        textAppend(field, capacity, folder);
    }
    textAppend(field, capacity, "\r\n\r\n");
    appendSystemReason(field, capacity, failure.error);
    if (failure.failedItems > 1) {
        textAppend(field, capacity, "\r\n(");
        textAppendNumber(field, capacity, (unsigned)(failure.failedItems - 1), 1);
        textAppend(field, capacity, failure.failedItems == 2 ? " more item" : " more items");
        textAppend(field, capacity, " could not be installed either.)");
    }
    return textAppend(field, capacity,
                      "\r\n\r\nPlease close any image editor that uses the plug-ins, or choose another "
                      "folder, and try again.");
}

bool folderFailureText(char *field, size_t capacity, const char *folder, unsigned long error)
{
    textCopy(field, capacity, "Tarnwick could not open or create the folder\r\n");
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
