#include "uninstall_run.h"
#include "base/checksum.h"
#include "base/text_field.h"
#include <string.h>

enum {
    readSlice = 64 * 1024,
    // A subkey's name: 255 characters, up to three bytes each in UTF-8.
    keyNameSize = 3 * 256,
};

// The table's names stay bounded; the count goes on.
static void nameItem(char (&names)[UninstallReport::namesKept][filePathSize], int &count, const char *name)
{
    if (count < UninstallReport::namesKept)
        textCopy(names[count], name);
    count++;
}

static void reportHeld(UninstallReport &report, const char *name, unsigned long error)
{
    if (!report.heldItems)
        report.heldError = error;
    nameItem(report.held, report.heldItems, name);
}

static bool isMissing(unsigned long error)
{
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
}

enum class Outcome { removed, gone, changed, held };

// Whether the open file holds exactly the recorded bytes.
static Outcome checkBytes(HANDLE file, const RecordEntry &entry, BYTE *buffer, unsigned long &error)
{
    LARGE_INTEGER size;
    if (!GetFileSizeEx(file, &size)) {
        error = GetLastError();
        return Outcome::held;
    }
    if ((unsigned long long)size.QuadPart != entry.size)
        return Outcome::changed;
    unsigned long crc = 0;
    unsigned long long total = 0;
    for (;;) {
        DWORD read = 0;
        if (!ReadFile(file, buffer, readSlice, &read, nullptr)) {
            error = GetLastError();
            return Outcome::held;
        }
        if (!read)
            break;
        crc = crc32Continue(crc, buffer, read);
        total += read;
    }
    return total == entry.size && crc == entry.crc ? Outcome::removed : Outcome::changed;
}

// The file is opened with the right to delete it and without letting
// anyone write it, checked, and deleted through that same handle: no
// other bytes can take its place between the check and the deletion. A
// program that holds it open (an editor that loaded the plug-in) makes the
// open or the deletion fail: then it is held.
static Outcome removeFile(const RecordEntry &entry, BYTE *buffer, unsigned long &error)
{
    DWORD attributes = GetFileAttributesA(entry.path);
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        error = GetLastError();
        return isMissing(error) ? Outcome::gone : Outcome::held;
    }
    if (attributes & FILE_ATTRIBUTE_DIRECTORY)
        return Outcome::changed;  // a folder took the file's place
    HANDLE file = CreateFileA(entry.path, GENERIC_READ | DELETE, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        error = GetLastError();
        return isMissing(error) ? Outcome::gone : Outcome::held;
    }
    Outcome outcome = buffer ? checkBytes(file, entry, buffer, error) : Outcome::held;
    if (!buffer)
        error = ERROR_NOT_ENOUGH_MEMORY;
    if (outcome == Outcome::removed) {
        FILE_DISPOSITION_INFO disposition = {TRUE};
        if (!SetFileInformationByHandle(file, FileDispositionInfo, &disposition, sizeof disposition)) {
            error = GetLastError();
            outcome = Outcome::held;
        }
    }
    CloseHandle(file);
    return outcome;
}

static HKEY hiveKey(RecordHive hive)
{
    return hive == RecordHive::machine ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER;
}

static REGSAM viewAccess(int view)
{
    return view == 32 ? KEY_WOW64_32KEY : KEY_WOW64_64KEY;
}

// Opened as a link, a link key shows the value that names its target.
static bool isLink(HKEY key)
{
    DWORD type = REG_NONE;
    return RegQueryValueExA(key, "SymbolicLinkValue", nullptr, &type, nullptr, nullptr) == ERROR_SUCCESS &&
           type == REG_LINK;
}

// The first `length` bytes of `path`, a key below the hive, opened one name
// at a time with REG_OPTION_OPEN_LINK: a link at any level (the system
// follows all but the last) would lead the removal into a key the install
// never wrote, so one is refused with ERROR_CANT_RESOLVE_FILENAME. The key
// is always open for querying its values too.
static LONG openOwnKey(HKEY hive, REGSAM view, const char *path, size_t length, REGSAM access, HKEY &key)
{
    HKEY current = hive;
    LONG status = ERROR_SUCCESS;
    for (size_t at = 0; status == ERROR_SUCCESS && at < length;) {
        size_t end = at;
        while (end < length && path[end] != '\\')
            end++;
        char name[keyNameSize];
        HKEY next = nullptr;
        status = textCopyPart(name, sizeof name, path + at, end - at)
                     ? RegOpenKeyExA(current, name, REG_OPTION_OPEN_LINK,
                                     KEY_QUERY_VALUE | (end == length ? access : 0) | view, &next)
                     : ERROR_INVALID_NAME;
        if (status == ERROR_SUCCESS && isLink(next)) {
            RegCloseKey(next);
            status = ERROR_CANT_RESOLVE_FILENAME;
        }
        if (current != hive)
            RegCloseKey(current);
        current = status == ERROR_SUCCESS ? next : hive;
        at = end + 1;
    }
    if (status == ERROR_SUCCESS)
        key = current;
    return status;
}

enum class ValueOutcome { removed, gone, notOurs, held };

static ValueOutcome removeValue(const RecordEntry &entry, LONG &status)
{
    HKEY key;
    status = openOwnKey(hiveKey(entry.hive), viewAccess(entry.view), entry.path, textLength(entry.path),
                        KEY_SET_VALUE, key);
    if (status == ERROR_CANT_RESOLVE_FILENAME)
        return ValueOutcome::notOurs;
    if (status == ERROR_SUCCESS) {
        status = RegDeleteValueA(key, entry.valueName);
        RegCloseKey(key);
    }
    if (status == ERROR_SUCCESS)
        return ValueOutcome::removed;
    return isMissing((unsigned long)status) ? ValueOutcome::gone : ValueOutcome::held;
}

// The value's key and each key above it, while it holds no values and no
// subkeys, up to and including the maker's root; nothing outside the root.
// A key that is already missing passes on to its parent; a link (which
// holds its target's name as a value) is never empty.
static void deleteEmptyKeys(const RecordEntry &entry, const char *makerRoot, size_t rootLength)
{
    size_t length = textLength(entry.path);
    if (!rootLength || length < rootLength || (length > rootLength && entry.path[rootLength] != '\\') ||
        !sameNameIgnoringCase(entry.path, rootLength, makerRoot, rootLength))
        return;
    HKEY hive = hiveKey(entry.hive);
    REGSAM view = viewAccess(entry.view);
    while (length >= rootLength) {
        size_t nameStart = length;  // the root has a backslash: never 0
        while (nameStart && entry.path[nameStart - 1] != '\\')
            nameStart--;
        HKEY key;
        LONG status = openOwnKey(hive, view, entry.path, length, 0, key);
        if (status == ERROR_SUCCESS) {
            DWORD subkeys = 1, values = 1;
            bool empty = RegQueryInfoKeyA(key, nullptr, nullptr, nullptr, &subkeys, nullptr, nullptr, &values,
                                          nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS &&
                         !subkeys && !values;
            RegCloseKey(key);
            HKEY parent;
            char name[keyNameSize];
            if (!empty || !nameStart || openOwnKey(hive, view, entry.path, nameStart - 1, 0, parent) != ERROR_SUCCESS)
                return;
            status = textCopyPart(name, sizeof name, entry.path + nameStart, length - nameStart)
                         ? RegDeleteKeyExA(parent, name, view, 0)
                         : ERROR_INVALID_NAME;
            RegCloseKey(parent);
            if (status != ERROR_SUCCESS)
                return;
        } else if (status != ERROR_FILE_NOT_FOUND) {
            return;
        }
        if (!nameStart)
            return;
        length = nameStart - 1;
    }
}

static void valueName(char (&name)[filePathSize], const RecordEntry &entry)
{
    // Only a report's name: a cut one still says which value it was.
    textCopy(name, entry.hive == RecordHive::machine ? "HKLM\\" : "HKCU\\");
    textAppend(name, entry.path);
    textAppendChar(name, '\\');
    textAppend(name, entry.valueName);
}

namespace {
// A folder the run may remove: a recorded one, or the maker's subfolder
// that held a recorded file. `length` is its path's, final backslash
// included, in the entry's path.
struct FolderCandidate {
    int entry;
    size_t length;
    bool recorded;
};
}

// The folder that holds the file, with its final backslash, when its own
// name is the maker's; 0 when it is not.
static size_t makerFolderLength(const char *path, const char *makerName, size_t makerLength)
{
    size_t end = textLength(path, filePathSize);
    while (end && path[end - 1] != '\\')
        end--;
    if (end < 2)
        return 0;
    size_t start = end - 1;
    while (start && path[start - 1] != '\\')
        start--;
    return start && sameNameIgnoringCase(path + start, end - 1 - start, makerName, makerLength) ? end : 0;
}

// Whether an entry still in the record lies inside the folder.
static bool holdsKeptEntry(const InstallRecord &record, const bool *dropped, const char *folder, size_t length)
{
    for (int i = 0; i < record.count; i++) {
        const RecordEntry &entry = record.entries[i];
        if (!dropped[i] && entry.kind != RecordKind::value && textLength(entry.path) > length &&
            sameNameIgnoringCase(entry.path, length, folder, length))
            return true;
    }
    return false;
}

static void removeFolders(InstallRecord &record, const char *makerName, bool *dropped, UninstallReport &report)
{
    FolderCandidate candidates[InstallRecord::capacity];
    size_t makerLength = textLength(makerName, filePathSize);
    int count = 0;
    for (int i = 0; i < record.count; i++) {
        const RecordEntry &entry = record.entries[i];
        size_t length = 0;
        if (entry.kind == RecordKind::folder)
            length = textLength(entry.path);
        else if (entry.kind == RecordKind::file && makerLength)
            length = makerFolderLength(entry.path, makerName, makerLength);
        if (length)
            candidates[count++] = {i, length, entry.kind == RecordKind::folder};
    }
    // Deepest first: a folder's path is longer than its parent's.
    for (int i = 1; i < count; i++)
        for (int j = i; j > 0 && candidates[j - 1].length < candidates[j].length; j--) {
            FolderCandidate swap = candidates[j];
            candidates[j] = candidates[j - 1];
            candidates[j - 1] = swap;
        }
    for (int i = 0; i < count; i++) {
        const FolderCandidate &candidate = candidates[i];
        const RecordEntry &entry = record.entries[candidate.entry];
        char folder[filePathSize];
        if (!textCopyPart(folder, sizeof folder, entry.path, candidate.length - 1))
            continue;
        // Only an empty folder goes: RemoveDirectory removes no other.
        if (RemoveDirectoryA(folder)) {
            if (candidate.recorded) {
                dropped[candidate.entry] = true;
                report.removedItems++;
            }
            continue;
        }
        unsigned long error = GetLastError();
        if (!candidate.recorded)
            continue;
        if (isMissing(error) || error == ERROR_DIRECTORY)
            dropped[candidate.entry] = true;
        else if (error == ERROR_DIR_NOT_EMPTY)
            dropped[candidate.entry] = !holdsKeptEntry(record, dropped, entry.path, candidate.length);
        else
            reportHeld(report, entry.path, error);
    }
}

void removeRecorded(InstallRecord &record, const char *makerName, UninstallReport &report)
{
    memset(&report, 0, sizeof report);
    if (!makerName)
        makerName = "";
    bool dropped[InstallRecord::capacity];
    for (int i = 0; i < record.count; i++)
        dropped[i] = false;
    BYTE *buffer = (BYTE *)HeapAlloc(GetProcessHeap(), 0, readSlice);

    for (int i = 0; i < record.count; i++) {
        const RecordEntry &entry = record.entries[i];
        if (entry.kind != RecordKind::file)
            continue;
        unsigned long error = 0;
        Outcome outcome = removeFile(entry, buffer, error);
        dropped[i] = outcome != Outcome::held;
        if (outcome == Outcome::removed)
            report.removedItems++;
        else if (outcome == Outcome::changed)
            nameItem(report.changed, report.changedFiles, entry.path);
        else if (outcome == Outcome::held)
            reportHeld(report, entry.path, error);
    }
    if (buffer)
        HeapFree(GetProcessHeap(), 0, buffer);

    char makerRoot[filePathSize] = "";
    if (makerName[0] && !(textCopy(makerRoot, "Software\\") && textAppend(makerRoot, makerName)))
        makerRoot[0] = 0;
    size_t rootLength = textLength(makerRoot);
    for (int i = 0; i < record.count; i++) {
        const RecordEntry &entry = record.entries[i];
        if (entry.kind != RecordKind::value)
            continue;
        LONG status = 0;
        ValueOutcome outcome = removeValue(entry, status);
        dropped[i] = outcome != ValueOutcome::held;
        if (outcome == ValueOutcome::removed)
            report.removedItems++;
        if (outcome == ValueOutcome::removed || outcome == ValueOutcome::gone)
            deleteEmptyKeys(entry, makerRoot, rootLength);
        if (outcome == ValueOutcome::held) {
            char name[filePathSize];
            valueName(name, entry);
            reportHeld(report, name, (unsigned long)status);
        }
    }

    removeFolders(record, makerName, dropped, report);

    int kept = 0;
    for (int i = 0; i < record.count; i++)
        if (!dropped[i]) {
            if (kept != i)
                record.entries[kept] = record.entries[i];
            kept++;
        }
    record.count = kept;
}
