// Removing what an install record lists.
#pragma once
#include "payload/install_record.h"

struct UninstallReport {
    enum { namesKept = 4 };
    // Files whose bytes are no longer those installed: another installer or
    // the user replaced them. They stay on disk and leave the record.
    int changedFiles;
    char changed[namesKept][filePathSize];
    // Files, values or folders that could not be removed, a running editor
    // holding them as a rule; they stay in the record for the next
    // uninstall. A value is named "HKCU\key\name" (or HKLM).
    int heldItems;
    char held[namesKept][filePathSize];
    unsigned long heldError;  // the first one's system error
    int removedItems;         // entries removed: files, values and recorded folders
};

// Removes, in this order:
// - every file whose bytes (size and CRC-32) are still the recorded ones;
//   a missing one leaves the record, a changed one stays on disk, leaves
//   the record and is named in `changed`;
// - every recorded preset value, in its hive and registry view, then its
//   key and each key above it while they hold no values and no subkeys, up
//   to and including the maker's root Software\<makerName>, never above it
//   and never a key outside it; a value whose key is reached only through
//   a registry link is not the install's and leaves the record untouched;
// - the maker's subfolders (named makerName, without case) that held
//   recorded files, and the folders an install made, deepest first, each
//   only when it is then empty. A recorded folder that still holds
//   something stays in the record only when an entry still in the record
//   lies inside it; otherwise what it holds is someone else's, and it
//   leaves the record.
// What is gone, or no longer ours, leaves the record; what could not be
// removed stays in it and is named in `held`.
void removeRecorded(InstallRecord &record, const char *makerName, UninstallReport &report);
