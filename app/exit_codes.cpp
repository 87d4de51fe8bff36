#include "exit_codes.h"
#include "payload/payload_extraction.h"

unsigned exitCodeForError(unsigned long error)
{
    switch (error) {
    case 0:
        return exitInstalled;
    case ERROR_ACCESS_DENIED:
        return exitAccessDenied;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return exitDiskFull;
    default:
        return exitFailed;
    }
}

// A full disk is what IT can mend without the maker, so it wins over the
// other reasons; then the first item's.
unsigned exitCodeForFailure(const PayloadFailure &failure)
{
    if (!failure.failedItems)
        return exitInstalled;
    int kept = failure.failedItems < PayloadFailure::itemsKept ? failure.failedItems : PayloadFailure::itemsKept;
    for (int i = 0; i < kept; i++)
        if (exitCodeForError(failure.items[i].error) == exitDiskFull)
            return exitDiskFull;
    return exitFailed;
}
