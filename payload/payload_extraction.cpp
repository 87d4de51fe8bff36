#include "payload_extraction.h"
#include "exclusion_list.h"
#include "item_check.h"
#include "payload_file.h"
#include "payload_widths.h"
#include "preset_block.h"
#include "resource_name.h"
#include "base/checksum.h"
#include "base/lzma_stream.h"
#include "base/text_field.h"
#include "resources/resource_ids.h"

static void tellItem(const PayloadJob &job, const char *name, bool preset, unsigned long crc,
                     unsigned long long size, ItemOutcome outcome, unsigned long error = 0)
{
    if (job.items)
        job.items->report(job.items->context, name, preset, crc, size, outcome, error);
}

static void recordFailure(PayloadJob &job, const char *item, bool inRegistry, unsigned long error,
                          bool oldFileInUse = false, bool damaged = false)
{
    tellItem(job, item, inRegistry, 0, 0, ItemOutcome::failed, error);
    int n = job.failure.failedItems++;
    if (n < PayloadFailure::itemsKept) {
        FailedItem &failed = job.failure.items[n];
        textCopy(failed.itemName, item);
        failed.inRegistry = inRegistry;
        failed.error = error;
        failed.oldFileInUse = oldFileInUse;
        failed.damaged = damaged;
    }
}

static void recordDamage(PayloadJob &job, const char *item, bool inRegistry, unsigned long error)
{
    recordFailure(job, item, inRegistry, error, false, true);
}

// Whether the resource is an item for this job's folder, and its installed
// name. A name too long to normalise is an item all the same.
static bool itemForJob(const PayloadJob &job, LPCSTR name, char (&fileName)[itemNameSize], bool &nameFits)
{
    if (IS_INTRESOURCE(name))
        return false;  // payload items are named; a numbered one is not ours
    // Not an item for this editor; nothing is missing.
    nameFits = textCopy(fileName, name);
    if (nameFits)
        normalizeResourceName(fileName);
    if (job.widths && !job.widths->fitsFolder(name, job.folderImages)) {
        tellItem(job, fileName, false, 0, 0, ItemOutcome::skipped);
        return false;
    }
    if (!nameFits)
        return true;
    if (job.exclusions->excludes(fileName)) {
        tellItem(job, fileName, findPresetKind(fileName) != nullptr, 0, 0, ItemOutcome::skipped);
        return false;
    }
    return true;
}

// The item's bytes as the module holds them; null when they cannot be had.
// The build embeds no empty item: one of no bytes has lost them.
static const BYTE *itemBytes(HMODULE module, LPCSTR type, LPCSTR name, DWORD &size, unsigned long &error)
{
    size = 0;
    HRSRC found = FindResourceA(module, name, type);
    if (!found) {
        error = GetLastError() ? GetLastError() : ERROR_RESOURCE_NAME_NOT_FOUND;
        return nullptr;
    }
    size = SizeofResource(module, found);
    HGLOBAL loaded = size ? LoadResource(module, found) : nullptr;
    const BYTE *bytes = loaded ? (const BYTE *)LockResource(loaded) : nullptr;
    error = bytes ? 0 : ERROR_INVALID_DATA;
    return bytes;
}

// The number of bytes the item installs: its own size, or the size its
// packed stream declares.
static bool installedSize(LPCSTR type, const BYTE *bytes, DWORD size, unsigned long long &installed)
{
    if (type != MAKEINTRESOURCEA(PAYLOAD_PACKED_TYPE)) {
        installed = size;
        return true;
    }
    size_t declared;
    if (!lzmaDeclaredSize(bytes, size, declared))
        return false;
    installed = declared;
    return true;
}

// A payload of plug-ins writes machine-wide presets in both registry views:
// the maker's other products of either width read them. Another payload
// keeps to the installer's own view.
bool machineViewsForJob(const PayloadJob &job)
{
    return job.widths && job.widths->widths() != 0;
}

static void tellProgress(PayloadJob &job)
{
    if (job.progress)
        job.progress->report(job.progress->context, job.bytesDone, job.bytesTotal);
}

static void countWritten(void *context, size_t bytes)
{
    PayloadJob &job = *(PayloadJob *)context;
    job.bytesDone += bytes;
    tellProgress(job);
}

// The same, telling nobody of what is passed over: counting and listing
// come before the install, which tells.
static bool quietItemForJob(PayloadJob &job, LPCSTR name, char (&fileName)[itemNameSize], bool &nameFits)
{
    const PayloadItems *items = job.items;
    job.items = nullptr;
    bool item = itemForJob(job, name, fileName, nameFits);
    job.items = items;
    return item;
}

static BOOL CALLBACK countPayloadResource(HMODULE module, LPCSTR, LPSTR name, LONG_PTR param)
{
    PayloadJob &job = *(PayloadJob *)param;
    char fileName[itemNameSize];
    bool nameFits;
    ItemCheck check;
    if (quietItemForJob(job, name, fileName, nameFits) && findItemCheck(module, name, check))
        job.bytesTotal += check.size;
    return TRUE;
}

static BOOL CALLBACK listPayloadResource(HMODULE module, LPCSTR, LPSTR name, LONG_PTR param)
{
    PayloadJob &job = *(PayloadJob *)param;
    char fileName[itemNameSize];
    bool nameFits;
    ItemCheck check;
    if (quietItemForJob(job, name, fileName, nameFits) && nameFits && findItemCheck(module, name, check))
        tellItem(job, fileName, findPresetKind(fileName) != nullptr, check.crc, check.size, ItemOutcome::planned);
    return TRUE;
}

void listPayloadItems(PayloadJob &job)
{
    static const LPCSTR types[] = {MAKEINTRESOURCEA(PAYLOAD_RESOURCE_TYPE), MAKEINTRESOURCEA(PAYLOAD_PACKED_TYPE)};
    for (LPCSTR type : types)
        EnumResourceNamesA(job.module, type, listPayloadResource, (LONG_PTR)&job);
}

BOOL CALLBACK installPayloadResource(HMODULE module, LPCSTR type, LPSTR name, LONG_PTR param)
{
    PayloadJob &job = *(PayloadJob *)param;
    char fileName[itemNameSize];
    bool nameFits;
    if (!itemForJob(job, name, fileName, nameFits))
        return TRUE;
    if (!nameFits) {
        recordFailure(job, name, false, ERROR_FILENAME_EXCED_RANGE);
        return TRUE;
    }
    bool preset = findPresetKind(fileName) != nullptr;

    // An item whose bytes, or whose check, cannot be had, or whose size is
    // not the recorded one, is damaged; the items after it are still tried.
    DWORD size;
    unsigned long error;
    const BYTE *bytes = itemBytes(module, type, name, size, error);
    if (!bytes) {
        recordDamage(job, fileName, preset, error);
        return TRUE;
    }
    ItemCheck check;
    unsigned long long installed;
    if (!findItemCheck(module, name, check) || !installedSize(type, bytes, size, installed) ||
        installed != check.size) {
        recordDamage(job, fileName, preset, ERROR_INVALID_DATA);
        return TRUE;
    }
    unsigned long long doneBefore = job.bytesDone;
    int failedBefore = job.failure.failedItems;

    // A preset block is checked whole before its first value is written.
    // The build never packs one, and never embeds one of the wrong length.
    if (preset) {
        if (type == MAKEINTRESOURCEA(PAYLOAD_PACKED_TYPE))
            recordDamage(job, fileName, true, ERROR_INVALID_DATA);
        else if (crc32Continue(0, bytes, size) != check.crc)
            recordDamage(job, fileName, true, ERROR_CRC);
        else if (LONG status = installPresetBlock(*findPresetKind(fileName), bytes, size, machineViewsForJob(job)))
            recordFailure(job, fileName, true, (unsigned long)status, false, status == ERROR_INVALID_DATA);
    } else {
        // Never cut a target path into another path: refuse it instead. The
        // limit is the ANSI file functions' own, MAX_PATH units with the NUL.
        char targetPath[filePathSize];
        WriteProgress progress = {countWritten, &job};
        FileWrite write = {targetPath, check.crc, &progress, false, false};
        error = ERROR_FILENAME_EXCED_RANGE;
        if (textCopy(targetPath, job.folder) && textAppend(targetPath, fileName) && fitsFilePath(targetPath))
            error = type == MAKEINTRESOURCEA(PAYLOAD_PACKED_TYPE) ? writeUnpackedFileReplacing(write, bytes, size)
                                                                  : writeFileReplacing(write, bytes, size);
        if (error)
            recordFailure(job, fileName, false, error, write.oldFileInUse, write.damaged);
    }
    if (failedBefore == job.failure.failedItems)
        tellItem(job, fileName, preset, check.crc, check.size, ItemOutcome::installed);
    // Whatever became of it, the item is behind.
    job.bytesDone = doneBefore + check.size;
    tellProgress(job);
    return TRUE;
}

bool extractPayload(PayloadJob &job)
{
    for (FailedItem &item : job.failure.items)
        item = FailedItem{};
    job.failure.failedItems = 0;
    removeLeftoverTemporaryFiles(job.folder);
    // Items stored as they are, then those the build packed; a module
    // without packed items fails the second enumeration, which is no fault.
    static const LPCSTR types[] = {MAKEINTRESOURCEA(PAYLOAD_RESOURCE_TYPE), MAKEINTRESOURCEA(PAYLOAD_PACKED_TYPE)};
    job.bytesDone = job.bytesTotal = 0;
    for (LPCSTR type : types)
        EnumResourceNamesA(job.module, type, countPayloadResource, (LONG_PTR)&job);
    for (LPCSTR type : types)
        EnumResourceNamesA(job.module, type, installPayloadResource, (LONG_PTR)&job);
    return job.failure.failedItems == 0;
}
