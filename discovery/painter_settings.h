#pragma once
#include <stddef.h>

struct CandidateList;

// The largest Painter settings file read; a larger one gives no folder. A
// real one is a few kilobytes; 32 MB is far above any, and above the files
// of megabytes the tests pad records with, yet read in well under a second.
enum { painterSettingsLimit = 32 << 20 };

// Room for a record's path text and its NUL; and for the same text in UTF-8,
// where a byte of the system's code page takes up to three.
enum { painterPathRoom = 250, painterPathUtf8Room = 3 * (painterPathRoom - 1) + 1 };

// The path text of the first record in `bytes`, with its NUL, into `path`
// (painterPathRoom bytes): a 0x80 marker, the length L of the path, then
// the path text (drive letter, ':', '\', at most 249 characters in all)
// and its NUL. Records may begin at any byte; after a rejected one the
// search goes on from the bytes after it. False when there is none before
// the end of the bytes.
bool painterRecordIn(const char *bytes, size_t length, char *path);

// Proposes to `target` the folder of the first record in the Painter
// settings file, read whole through the bounded loader of settings files:
// a device, pipe or folder, or a file over painterSettingsLimit bytes, is
// not read.
void readPainterSettings(const char *filePath, CandidateList &target);
