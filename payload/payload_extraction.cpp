#include "payload_extraction.h"
#include "exclusion_list.h"
#include "payload_file.h"
#include "payload_widths.h"
#include "preset_block.h"
#include "resource_name.h"
#include "base/text_field.h"
#include "resources/resource_ids.h"

static void recordFailure(PayloadJob &job, const char *item, bool inRegistry, unsigned long error,
                          bool oldFileInUse = false)
{
    int n = job.failure.failedItems++;
    if (n < PayloadFailure::itemsKept) {
        FailedItem &failed = job.failure.items[n];
        textCopy(failed.itemName, item);
        failed.inRegistry = inRegistry;
        failed.error = error;
        failed.oldFileInUse = oldFileInUse;
    }
}

BOOL CALLBACK installPayloadResource(HMODULE module, LPCSTR type, LPSTR name, LONG_PTR param)
{
    PayloadJob &job = *(PayloadJob *)param;
    if (IS_INTRESOURCE(name))
        return TRUE;  // payload items are named; a numbered one is not ours
    // Not an item for this editor; nothing is missing.
    if (job.widths && !job.widths->fitsFolder(name, job.folderWidth))
        return TRUE;

    // A resource that cannot be had stops the enumeration.
    HRSRC found = FindResourceA(module, name, type);
    DWORD size = found ? SizeofResource(module, found) : 0;
    HGLOBAL loaded = size ? LoadResource(module, found) : nullptr;
    const BYTE *bytes = loaded ? (const BYTE *)LockResource(loaded) : nullptr;
    if (!bytes) {
        DWORD error = GetLastError();
        recordFailure(job, name, false, error ? error : ERROR_RESOURCE_DATA_NOT_FOUND);
        return FALSE;
    }

    char fileName[400];
    if (!textCopy(fileName, name)) {
        recordFailure(job, name, false, ERROR_FILENAME_EXCED_RANGE);
        return TRUE;
    }
    normalizeResourceName(fileName);

    if (job.exclusions->excludes(fileName))
        return TRUE;

    // The build never packs a preset block.
    if (const PresetKind *kind = findPresetKind(fileName)) {
        if (type == MAKEINTRESOURCEA(PAYLOAD_PACKED_TYPE)) {
            recordFailure(job, fileName, true, ERROR_INVALID_DATA);
            return TRUE;
        }
        LONG status = installPresetBlock(*kind, bytes, size);
        if (status != ERROR_SUCCESS)
            recordFailure(job, fileName, true, (unsigned long)status);
        return TRUE;
    }

    // Never cut a target path into another path: refuse it instead. The
    // limit is the ANSI file functions' own, MAX_PATH with its NUL.
    char targetPath[MAX_PATH];
    unsigned long error = ERROR_FILENAME_EXCED_RANGE;
    bool oldFileInUse = false;
    if (textCopy(targetPath, job.folder) && textAppend(targetPath, fileName))
        error = type == MAKEINTRESOURCEA(PAYLOAD_PACKED_TYPE)
                    ? writeUnpackedFileReplacing(targetPath, bytes, size, &oldFileInUse)
                    : writeFileReplacing(targetPath, bytes, size, &oldFileInUse);
    if (error)
        recordFailure(job, fileName, false, error, oldFileInUse);
    return TRUE;
}

bool extractPayload(PayloadJob &job)
{
    for (FailedItem &item : job.failure.items) {
        item.itemName[0] = 0;
        item.inRegistry = 0;
        item.error = 0;
        item.oldFileInUse = 0;
    }
    job.failure.failedItems = 0;
    removeLeftoverTemporaryFiles(job.folder);
    // Items stored as they are, then those the build packed; a module
    // without packed items fails the second enumeration, which is no fault.
    EnumResourceNamesA(job.module, MAKEINTRESOURCEA(PAYLOAD_RESOURCE_TYPE), installPayloadResource,
                       (LONG_PTR)&job);
    EnumResourceNamesA(job.module, MAKEINTRESOURCEA(PAYLOAD_PACKED_TYPE), installPayloadResource,
                       (LONG_PTR)&job);
    return job.failure.failedItems == 0;
}
