#pragma once

struct CandidateList;

// Proposes to `target` the first folder recorded in the Painter settings
// file: a 0x80 marker, the length L of the path, then the path text (drive
// letter, ':', '\', at most 249 characters in all) and its NUL. Records may
// begin at any byte. The file is read once, byte by byte, and closed on
// every way out.
void readPainterSettings(const char *filePath, CandidateList &target);
