// What the installs of a product wrote, so that its uninstaller removes
// exactly that: every file (with the CRC-32 and size of the bytes
// installed), every folder an install made, and every preset value (hive,
// registry view, key, name). Kept as UTF-8 text in a small file beside the
// uninstaller, replaced whole (temporary file, flush, rename) whenever it
// changes, so a killed install leaves the last whole record.
//
// The text: a first line "plug-in install record 1", then one line an
// entry, its fields separated by tabs, lines ended by CR LF (LF alone is
// read too):
//   file    CRC-32 as 8 hex digits    size in decimal    full path
//   folder  full path, ending with a backslash
//   value   HKCU or HKLM    32 or 64    key (Software\...)    value name
// The entries hold ANSI texts of the process's code page; the text form is
// UTF-8 whatever that code page is, so a record outlives a change of it.
#pragma once
#include <windows.h>
#include "payload/payload_file.h"  // filePathSize
#include "base/wide_text.h"  // sameNameIgnoringCase

enum class RecordKind { file, folder, value };
enum class RecordHive { user, machine };

struct RecordEntry {
    RecordKind kind;
    char path[filePathSize];  // file: full path; folder: full path, ending with a backslash; value: its key (Software\...)
    char valueName[256];      // value only
    unsigned long crc;        // file only
    unsigned long long size;  // file only
    RecordHive hive;          // value only
    int view;                 // value only: 32 or 64, the registry view it was written in
};

struct InstallRecord {
    enum { capacity = 1024, fileSizeLimit = 1024 * 1024 };
    RecordEntry *entries;  // capacity of them, from the process heap
    int count;

    InstallRecord();
    ~InstallRecord();
    InstallRecord(const InstallRecord &) = delete;
    InstallRecord &operator=(const InstallRecord &) = delete;

    void clear();
    // Adds an entry, or replaces the one of the same kind and place (a file's
    // path, a folder's path, a value's hive, view, key and name, paths
    // compared without case). False when the table is full or a text does
    // not fit its field. Refused too: a path that is not a full one (a drive
    // and a backslash, or two backslashes), a key with an empty name in it,
    // a view other than 32 and 64, and texts that are no whole texts of the
    // code page or hold a tab or a line break. A folder's path gets its
    // final backslash when it has none.
    bool addFile(const char *path, unsigned long crc, unsigned long long size);
    bool addFolder(const char *path);
    bool addValue(RecordHive hive, int view, const char *key, const char *valueName);
    void remove(int index);
    // Bytes of the files recorded, for the Apps & features entry's size.
    unsigned long long fileBytes() const;

    // The text form, one entry a line, ended by a NUL that `length` does not
    // count; false when it does not fit.
    bool format(char *text, size_t capacity, size_t &length) const;
    // Reads the text form, bounded: lines it cannot read are passed over,
    // entries past the capacity are dropped; a first line other than the
    // header reads as no entries. Replaces what the record held.
    void parse(const char *text, size_t length);
    // The record's file: read (missing: empty; over fileSizeLimit: empty),
    // and written whole so that no reader ever finds half of it. Save
    // returns 0 or the system's error (ERROR_FILE_TOO_LARGE when the text
    // would pass fileSizeLimit).
    void load(const char *path);
    unsigned long save(const char *path) const;
};
